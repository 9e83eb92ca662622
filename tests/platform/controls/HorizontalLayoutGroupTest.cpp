#include <gtest/gtest.h>

#include "platform/controls/HorizontalLayoutGroup.h"
#include "platform/controls/VerticalLayoutGroup.h"
#include "tests/platform/controls/ControlFixture.h"

namespace letrova {
namespace {

using test::ControlFixture;

class HorizontalLayoutGroupTest : public ControlFixture {
 protected:
  // A 400 x 200 row centred on the world point (500, 500): its left edge is x 300, its centre line y 500.
  HorizontalLayoutGroup& makeRow() {
    Node& n = box(scene.root(), "row", {0, 0}, {400, 200});
    return n.addComponent<HorizontalLayoutGroup>();
  }
  // The world rect of a node (no rotation in these tests): left, bottom, width, height.
  static std::array<float, 4> placed(const Node& n) {
    const auto c = n.worldCorners();
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[1].y - c[0].y};
  }
};

TEST_F(HorizontalLayoutGroupTest, LinesUpShownChildrenCentredOnTheRow) {
  HorizontalLayoutGroup& g = makeRow();
  g.spacing = 10;
  g.paddingLeft = 20;
  Node& a = box(g.node(), "a", {30, 30}, {100, 50});
  Node& hidden = box(g.node(), "hidden", {0, 0}, {1000, 100});
  Node& b = box(g.node(), "b", {-70, 0}, {80, 120});
  b.setPivot({1, 0});  // the pivot does not change where a child lands
  hidden.setActive(false);
  g.applyLayout();
  EXPECT_EQ(placed(a), (std::array<float, 4>{320, 475, 100, 50}));
  EXPECT_EQ(placed(b), (std::array<float, 4>{430, 440, 80, 120}));
  EXPECT_EQ(g.node().size().x, 400.0f) << "the row keeps its width unless it fits its content";

  g.fitContentWidth = true;
  g.paddingRight = 5;
  g.node().setPivot({0, 0.5f});  // grows to the right from its left edge
  g.applyLayout();
  EXPECT_EQ(g.node().size(), (Vec2{20 + 100 + 10 + 80 + 5, 200}));
}

// In the layout pass the inner group goes first, whatever its kind: a column that fits its height is sized before
// the row around it centres it.
TEST_F(HorizontalLayoutGroupTest, TheLayoutPassPlacesInnerGroupsFirst) {
  HorizontalLayoutGroup& row = makeRow();
  Node& column = box(row.node(), "column", {0, 0}, {60, 10});
  column.setPivot({0.5f, 1.0f});
  auto& stack = column.addComponent<VerticalLayoutGroup>();
  stack.fitContentHeight = true;
  box(column, "a", {0, 0}, {60, 40});
  box(column, "b", {0, 0}, {60, 60});
  app.step();
  EXPECT_EQ(placed(column), (std::array<float, 4>{300, 450, 60, 100}));
}

}  // namespace
}  // namespace letrova
