/*
 * Checks where a row layout puts its children and how it sizes them, against world rectangles
 * worked out by hand. The tests build nodes under the scene root, set the group's fields, then run
 * the layout either directly with applyLayout() or through a frame with app.step(). The offsets
 * given to the children beforehand don't matter, because the layout replaces them.
 */
#include <gtest/gtest.h>

#include "platform/controls/HorizontalLayoutGroup.h"
#include "platform/controls/VerticalLayoutGroup.h"
#include "platform/scene/SceneError.h"
#include "tests/platform/controls/ControlFixture.h"

namespace letrova {
namespace {

using test::ControlFixture;

class HorizontalLayoutGroupTest : public ControlFixture {
 protected:
  // A 400 x 200 group centred on the world point (500, 500): its left edge is x 300, its top edge y 600.
  HorizontalLayoutGroup& makeGroup() {
    Node& n = box(scene.root(), "row", {0, 0}, {400, 200});
    return n.addComponent<HorizontalLayoutGroup>();
  }
  // The world rect of a node: left, top, width, height.
  static std::array<float, 4> placed(const Node& n) {
    // The corners run bottom left, top left, top right, so c[1] holds left and top; y grows
    // upwards.
    const auto c = n.worldCorners();
    return {c[1].x, c[1].y, c[2].x - c[1].x, c[1].y - c[0].y};
  }
};

TEST_F(HorizontalLayoutGroupTest, LinesUpShownChildrenWithSpacingAndPadding) {
  HorizontalLayoutGroup& g = makeGroup();
  g.spacing = 10;
  g.paddingLeft = 5;
  g.paddingTop = 20;
  Node& a = box(g.node(), "a", {30, 30}, {50, 100});
  Node& hidden = box(g.node(), "hidden", {0, 0}, {1000, 100});
  Node& b = box(g.node(), "b", {-70, 0}, {30, 80});
  b.setPivot({0, 1});
  hidden.setActive(false);
  g.applyLayout();
  // a starts at 300 + 5 = 305 and b at 305 + 50 + 10 = 365: the hidden node takes neither width
  // nor spacing, and b's top-left pivot doesn't shift it.
  EXPECT_EQ(placed(a), (std::array<float, 4>{305, 580, 50, 100}));
  EXPECT_EQ(placed(b), (std::array<float, 4>{365, 580, 30, 80}));
}

TEST_F(HorizontalLayoutGroupTest, AlignsControlsChildHeightAndFitsItsWidth) {
  HorizontalLayoutGroup& g = makeGroup();
  Node& a = box(g.node(), "a", {0, 0}, {100, 50});
  registry.setField(g, "childAlignment", "MiddleCenter");
  g.applyLayout();
  // Centred on (500, 500): left 500 - 50 = 450, top 500 + 25 = 525.
  EXPECT_EQ(placed(a), (std::array<float, 4>{450, 525, 100, 50}));
  EXPECT_THROW(registry.setField(g, "childAlignment", "Sideways"), SceneError);

  g.controlChildHeight = true;
  g.fitContentWidth = true;
  g.paddingLeft = 10;
  g.paddingRight = 30;
  g.paddingTop = 4;
  g.paddingBottom = 6;
  box(g.node(), "b", {0, 0}, {60, 50});
  g.spacing = 2;
  g.applyLayout();
  EXPECT_EQ(g.node().size(), (Vec2{10 + 100 + 2 + 60 + 30, 200}));
  // The group's height of 200 less the padding of 4 and 6.
  EXPECT_EQ(placed(a)[3], 190.0f);
}

// The layout pass places inner groups first, so that an outer group of the other direction sees their fitted size.
TEST_F(HorizontalLayoutGroupTest, TheLayoutPassFitsInnerGroupsOfEitherDirectionFirst) {
  Node& column = box(scene.root(), "column", {0, 0}, {400, 400});
  auto& outer = column.addComponent<VerticalLayoutGroup>();
  Node& row = box(column, "row", {0, 0}, {10, 100});
  auto& inner = row.addComponent<HorizontalLayoutGroup>();
  inner.fitContentWidth = true;
  box(row, "a", {0, 0}, {70, 40});
  box(row, "b", {0, 0}, {80, 40});
  Node& below = box(column, "below", {0, 0}, {50, 50});
  outer.childAlignment = VerticalLayoutGroup::Alignment::UpperCenter;
  app.step();
  EXPECT_EQ(row.size(), (Vec2{150, 100}));
  // Had the column been laid out first, the row's old width of 10 would have put its left edge at
  // 495.
  EXPECT_EQ(placed(row)[0], 500.0f - 75.0f);
  EXPECT_EQ(placed(below)[1], 700.0f - 100.0f);
}

}  // namespace
}  // namespace letrova
