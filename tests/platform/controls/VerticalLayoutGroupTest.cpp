#include <gtest/gtest.h>

#include "platform/controls/VerticalLayoutGroup.h"
#include "platform/scene/SceneError.h"
#include "tests/platform/controls/ControlFixture.h"

namespace letrova {
namespace {

using test::ControlFixture;

class VerticalLayoutGroupTest : public ControlFixture {
 protected:
  // A 200 x 400 group centred on the world point (500, 500): its top edge is y 700, its left edge x 400.
  VerticalLayoutGroup& makeGroup() {
    Node& n = box(scene.root(), "stack", {0, 0}, {200, 400});
    return n.addComponent<VerticalLayoutGroup>();
  }
  // The world rect of a node (no rotation in these tests): left, top, width, height.
  static std::array<float, 4> placed(const Node& n) {
    const auto c = n.worldCorners();
    return {c[1].x, c[1].y, c[2].x - c[1].x, c[1].y - c[0].y};
  }
};

TEST_F(VerticalLayoutGroupTest, StacksShownChildrenWithSpacingAndPadding) {
  VerticalLayoutGroup& g = makeGroup();
  g.spacing = 10;
  g.paddingTop = 5;
  g.paddingLeft = 20;
  Node& a = box(g.node(), "a", {30, 30}, {100, 50});
  Node& hidden = box(g.node(), "hidden", {0, 0}, {100, 1000});
  Node& b = box(g.node(), "b", {-70, 0}, {80, 30});
  b.setPivot({0, 1});  // the pivot does not change where a child lands
  Node& c = box(g.node(), "c", {0, 0}, {60, 40});
  hidden.setActive(false);
  g.applyLayout();

  EXPECT_EQ(placed(a), (std::array<float, 4>{420, 695, 100, 50}));
  EXPECT_EQ(placed(b), (std::array<float, 4>{420, 635, 80, 30}));
  EXPECT_EQ(placed(c), (std::array<float, 4>{420, 595, 60, 40}));

  g.spacing = -20;  // the shadow stack overlaps its copies
  g.applyLayout();
  EXPECT_EQ(placed(b)[1], 665.0f);
  EXPECT_EQ(placed(c)[1], 655.0f);
}

TEST_F(VerticalLayoutGroupTest, AlignmentPlacesTheBlockAndEachChild) {
  struct Case {
    std::string alignment;
    float left;  // of the 100 wide child inside the 200 wide group at x 400
    float top;   // of the 100 high block (two 45 high children, spacing 10) inside the 400 high group at y 700
  };
  const std::vector<Case> cases = {
      {"UpperLeft", 400, 700},  {"UpperCenter", 450, 700},  {"UpperRight", 500, 700},
      {"MiddleLeft", 400, 550}, {"MiddleCenter", 450, 550}, {"LowerRight", 500, 400},
  };
  VerticalLayoutGroup& g = makeGroup();
  g.spacing = 10;
  Node& a = box(g.node(), "a", {0, 0}, {100, 45});
  box(g.node(), "b", {0, 0}, {100, 45});
  for (const Case& c : cases) {
    registry.setField(g, "childAlignment", c.alignment);
    g.applyLayout();
    EXPECT_EQ(placed(a)[0], c.left) << c.alignment;
    EXPECT_EQ(placed(a)[1], c.top) << c.alignment;
  }
  EXPECT_EQ(registry.fieldText(g, "childAlignment"), "LowerRight");
  EXPECT_THROW(registry.setField(g, "childAlignment", "Sideways"), SceneError);
}

TEST_F(VerticalLayoutGroupTest, ControlsChildWidthAndFitsItsHeight) {
  VerticalLayoutGroup& g = makeGroup();
  g.paddingLeft = 10;
  g.paddingRight = 30;
  g.paddingTop = 4;
  g.paddingBottom = 6;
  g.spacing = 2;
  g.controlChildWidth = true;
  g.fitContentHeight = true;
  g.node().setPivot({0.5f, 1.0f});  // grows downwards from its top edge
  Node& a = box(g.node(), "a", {0, 0}, {10, 20});
  Node& b = box(g.node(), "b", {0, 0}, {10, 30});
  g.applyLayout();
  EXPECT_EQ(g.node().size(), (Vec2{200, 4 + 20 + 2 + 30 + 6}));
  EXPECT_EQ(placed(a), (std::array<float, 4>{410, 496, 160, 20}));
  EXPECT_EQ(placed(b), (std::array<float, 4>{410, 474, 160, 30}));
}

}  // namespace
}  // namespace letrova
