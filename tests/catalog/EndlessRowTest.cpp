// The line layout of a scroll view's content and the endless row on top of it: children lined up, and the child
// that passes the far edge brought round to the other end as the list is dragged or scrolled.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hub/layerCreator.h"
#include "catalog/CatalogRegistration.h"
#include "catalog/InfiniteScroll.h"
#include "catalog/ScrollContent.h"
#include "platform/controls/ControlRegistration.h"
#include "platform/scene/App.h"
#include "platform/scene/Node.h"
#include "platform/screen/ScreenLoader.h"
#include "platform/views/ViewRegistration.h"

namespace letrova {
namespace {

// A 600 x 200 endless row in the middle of a 1000 x 1000 screen (one pixel per unit) with four 200 x 200 children
// and no gap; a child counts as gone 50 units past an edge.
std::string endlessScene(bool vertical) {
  std::string xml = R"x(<screen>
  <node name="Row" sizeDelta="SIZE">
    <ScrollView content="Content" inertia="false" onValueChanged="/Row:InfiniteScroll.OnViewScroll()"/>
    <InfiniteScroll scrollContent="Content" outOfBoundsThreshold="50"/>
    <node name="Content" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0">
      <ScrollContent vertical="VERTICAL"/>
      <node name="C0" sizeDelta="200,200"><ImageView/></node>
      <node name="C1" sizeDelta="200,200"><ImageView/></node>
      <node name="C2" sizeDelta="200,200"><ImageView/></node>
      <node name="C3" sizeDelta="200,200"><ImageView/></node>
    </node>
  </node>
</screen>)x";
  xml.replace(xml.find("SIZE"), 4, vertical ? "200,600" : "600,200");
  xml.replace(xml.find("VERTICAL"), 8, vertical ? "true" : "false");
  return xml;
}

class EndlessRowTest : public ::testing::Test {
 protected:
  void load(bool vertical) {
    registerViewComponents(app.registry());
    registerControlComponents(app.registry());
    // The catalog's parts go on the editor controller, which comes first.
    app.registry().registerComponent<layerCreator>("layerCreator");
    registerCatalogComponents(app.registry());
    addControlLayoutPass(app);
    ScreenLoader(app.scene(), std::filesystem::temp_directory_path())
        .loadText(endlessScene(vertical), app.root(), "row.xml");
    app.step();
  }
  Node& content() { return *app.scene().find("Row/Content"); }
  InfiniteScroll& endless() { return *app.scene().find("Row")->getComponent<InfiniteScroll>(); }
  std::vector<std::string> order() {
    std::vector<std::string> names;
    for (Node* child : content().children()) names.push_back(child->name());
    return names;
  }
  std::vector<float> xs() {
    std::vector<float> out;
    for (Node* child : content().children()) out.push_back(child->anchoredPosition().x);
    return out;
  }
  void drag(Vec2 from, Vec2 to, int steps) {
    app.input().pointerDown(0, from);
    app.step();
    for (int i = 1; i <= steps; ++i) {
      app.input().pointerMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      app.step();
    }
    app.input().pointerUp(0, to);
    app.step();
  }

  App app{AppConfig{{1000.0f, 1000.0f}, {1000.0f, 1000.0f}}};
};

TEST_F(EndlessRowTest, ChildrenAreLinedUpFromTheStartOfTheContent) {
  load(false);
  EXPECT_EQ(xs(), (std::vector<float>{-200, 0, 200, 400}));
  const ScrollContent& line = *content().getComponent<ScrollContent>();
  EXPECT_EQ(line.Width(), 600.0f);
  EXPECT_EQ(line.ChildWidth(), 200.0f);
  EXPECT_TRUE(line.Horizontal());
  EXPECT_EQ(line.rtChildren.size(), 4u);
}

TEST_F(EndlessRowTest, DraggedRightTheLastChildComesRoundToTheFront) {
  load(false);
  // 30 units to the right: the last child's left edge is at 330, not yet past 300 + 50.
  drag({500, 500}, {530, 500}, 3);
  EXPECT_EQ(order(), (std::vector<std::string>{"C0", "C1", "C2", "C3"}));
  EXPECT_TRUE(endless().positiveDrag);
  // 80 more: its left edge is at 410, past 350.
  drag({500, 500}, {580, 500}, 4);
  EXPECT_EQ(order(), (std::vector<std::string>{"C3", "C0", "C1", "C2"}));
  EXPECT_EQ(xs(), (std::vector<float>{-400, -200, 0, 200})) << "one child's width before the first";
}

TEST_F(EndlessRowTest, DraggedLeftTheFirstChildGoesRoundToTheBack) {
  load(false);
  drag({500, 500}, {400, 500}, 4);
  EXPECT_FALSE(endless().positiveDrag);
  // 100 units to the left: the first child's right edge is at -200, not yet past -300 - 50.
  EXPECT_EQ(order(), (std::vector<std::string>{"C0", "C1", "C2", "C3"}));
  // 160 more: at -360.
  drag({500, 500}, {340, 500}, 4);
  EXPECT_EQ(order(), (std::vector<std::string>{"C1", "C2", "C3", "C0"}));
  EXPECT_EQ(xs(), (std::vector<float>{0, 200, 400, 600}));
}

TEST_F(EndlessRowTest, TheWheelSetsTheDirection) {
  load(true);
  app.input().scroll(500, 500, 1.0f);
  app.step();
  EXPECT_TRUE(endless().positiveDrag) << "a positive turn on a vertical list";
  app.input().scroll(500, 500, -1.0f);
  app.step();
  EXPECT_FALSE(endless().positiveDrag);
}

}  // namespace
}  // namespace letrova
