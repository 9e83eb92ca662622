#include <gtest/gtest.h>

#include "platform/controls/Button.h"
#include "platform/controls/ScrollView.h"
#include "tests/platform/controls/ControlFixture.h"

namespace letrova {
namespace {

using test::ControlFixture;
using Calls = std::vector<std::string>;

class ScrollViewTest : public ControlFixture {
 protected:
  // A 300 x 500 view centred on the world point (500, 500), so y 250..750, with a 300 x 1500 content whose top
  // edge starts at the view's top edge (anchored position 0 is the top; 1000 is the bottom end).
  ScrollView& makeView(ScrollView::MovementType movement) {
    Node& view = box(scene.root(), "view", {0, 0}, {300, 500});
    Node& content = box(view, "content", {0, 0}, {300, 1500});
    content.setAnchorMin({0.5f, 1.0f});
    content.setAnchorMax({0.5f, 1.0f});
    content.setPivot({0.5f, 1.0f});
    ScrollView& sv = view.addComponent<ScrollView>();
    sv.content = content;
    sv.horizontal = false;
    sv.movementType = movement;
    sv.inertia = false;
    return sv;
  }
  static float top(const ScrollView& sv) { return sv.content->anchoredPosition().y; }
  // Frames enough for a wheel's glide to end.
  void settle() {
    for (int i = 0; i < 30; ++i) app.step();
  }
};

TEST_F(ScrollViewTest, DragMovesTheContentWithinItsBounds) {
  ScrollView& sv = makeView(ScrollView::MovementType::Clamped);
  sv.onValueChanged.addListener(passTo("notePair"));
  EXPECT_FLOAT_EQ(sv.verticalNormalizedPosition(), 1.0f) << "the top of the content is position 1";

  drag({500, 400}, {560, 700});  // up by 300; the sideways part is ignored (vertical only)
  EXPECT_FLOAT_EQ(top(sv), 300.0f);
  EXPECT_FLOAT_EQ(sv.content->anchoredPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(sv.verticalNormalizedPosition(), 0.7f);
  const Calls moves = calls->take();
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back(), "0,0.7") << "bound calls get the normalised position";

  drag({500, 300}, {500, 740}, 2);  // 440 more would pass the bottom end at 1000
  drag({500, 300}, {500, 740}, 2);
  EXPECT_FLOAT_EQ(top(sv), 1000.0f);
  EXPECT_FLOAT_EQ(sv.verticalNormalizedPosition(), 0.0f);

  drag({500, 700}, {500, 260});
  drag({500, 700}, {500, 260});
  drag({500, 700}, {500, 260});
  EXPECT_FLOAT_EQ(top(sv), 0.0f) << "and not past the top";

  sv.setVerticalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(top(sv), 750.0f);
  calls->take();
  sv.setVerticalNormalizedPosition(0.25f);
  EXPECT_EQ(calls->take(), Calls{}) << "no event when nothing moved";
}

// A notch moves the content by scrollSensitivity, glided in over a few frames, and the wheel stops at the ends.
TEST_F(ScrollViewTest, WheelScrollsSmoothlyAndStopsAtTheEnds) {
  for (const ScrollView::MovementType movement : {ScrollView::MovementType::Clamped, ScrollView::MovementType::Elastic}) {
    SCOPED_TRACE(static_cast<int>(movement));
    ScrollView& sv = makeView(movement);
    const float notch = sv.scrollSensitivity;
    app.input().scroll(500, 500, -2.0f);  // towards the user: what lies below comes up
    app.step();
    const float first = top(sv);
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 2.0f * notch) << "not all at once";
    app.step();
    EXPECT_GT(top(sv), first) << "it glides on";
    settle();
    EXPECT_FLOAT_EQ(top(sv), 2.0f * notch);
    app.input().scroll(500, 500, 5.0f);
    for (int i = 0; i < 30; ++i) {
      app.step();
      ASSERT_GE(top(sv), -1e-3f) << "never past the top";
    }
    EXPECT_NEAR(top(sv), 0.0f, 1e-3f);
    app.input().scroll(900, 500, -2.0f);  // outside the view
    settle();
    EXPECT_NEAR(top(sv), 0.0f, 1e-3f);
    destroy(sv.node());  // the next kind's view takes its place
    app.step();
  }
}

TEST_F(ScrollViewTest, ElasticEndsGiveWayAndPullBack) {
  ScrollView& sv = makeView(ScrollView::MovementType::Elastic);
  app.input().pointerDown(0, {500, 500});
  app.step();
  app.input().pointerMove(0, {500, 300});  // 200 down past the top
  app.step();
  const float stretched = top(sv);
  EXPECT_LT(stretched, 0.0f);
  EXPECT_GT(stretched, -200.0f) << "past the end the content follows the finger less";
  app.input().pointerUp(0, {500, 300});
  for (int i = 0; i < 60; ++i) app.step();
  EXPECT_NEAR(top(sv), 0.0f, 0.5f) << "pulled back within a second";
}

TEST_F(ScrollViewTest, InertiaGlidesAndSlowsDown) {
  ScrollView& sv = makeView(ScrollView::MovementType::Clamped);
  sv.inertia = true;
  drag({500, 300}, {500, 450}, 3);  // 50 a frame upwards, released a frame later
  const float released = top(sv);
  EXPECT_GT(released, 150.0f) << "it glides on in the frame of the release";
  EXPECT_GT(sv.velocity().y, 0.0f);
  app.step();
  const float firstGlide = top(sv) - released;
  for (int i = 0; i < 10; ++i) app.step();
  const float before = top(sv);
  app.step();
  const float laterGlide = top(sv) - before;
  EXPECT_GT(firstGlide, 0.0f);
  EXPECT_GT(laterGlide, 0.0f);
  EXPECT_LT(laterGlide, firstGlide);
  for (int i = 0; i < 600; ++i) app.step();
  EXPECT_EQ(sv.velocity().y, 0.0f) << "it comes to rest";
  EXPECT_LE(top(sv), 1000.0f);
}

TEST_F(ScrollViewTest, DisabledViewIgnoresTheFinger) {
  ScrollView& sv = makeView(ScrollView::MovementType::Clamped);
  sv.setEnabled(false);
  drag({500, 300}, {500, 500});
  EXPECT_FLOAT_EQ(top(sv), 0.0f);
  sv.setEnabled(true);
  drag({500, 300}, {500, 500});
  EXPECT_FLOAT_EQ(top(sv), 200.0f);
}

TEST_F(ScrollViewTest, RowsScrolledOutOfTheViewCannotBeTapped) {
  ScrollView& sv = makeView(ScrollView::MovementType::Clamped);
  // A button on the content 100 below the view's bottom edge (world y 150).
  Node& b = box(*sv.content, "below", {0, 0}, {300, 100});
  b.setAnchorMin({0.5f, 1.0f});
  b.setAnchorMax({0.5f, 1.0f});
  b.setAnchoredPosition({0, -600});
  int clicks = 0;
  b.addComponent<Button>().onClick.subscribe([&] { ++clicks; });
  tap({500, 150});
  EXPECT_EQ(clicks, 0);
  sv.setContentPosition({0, 300});  // the button comes up to world y 450
  tap({500, 450});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace letrova

namespace letrova {
namespace {

// A row that scrolls sideways (300 x 100, content 900 wide) inside the vertical view of ScrollViewTest: a drag or
// a wheel turn that runs up or down over the row moves the page; one that runs sideways moves the row.
class NestedScrollViewTest : public ScrollViewTest {
 protected:
  NestedScrollViewTest() : page(makeView(ScrollView::MovementType::Clamped)) {
    Node& rowView = box(*page.content, "row", {0, -150}, {300, 100});
    rowView.setAnchorMin({0.5f, 1.0f});
    rowView.setAnchorMax({0.5f, 1.0f});
    Node& rowContent = box(rowView, "rowContent", {0, 0}, {900, 100});
    rowContent.setAnchorMin({0.0f, 0.5f});
    rowContent.setAnchorMax({0.0f, 0.5f});
    rowContent.setPivot({0.0f, 0.5f});
    row = &rowView.addComponent<ScrollView>();
    row->content = rowContent;
    row->vertical = false;
    row->inertia = false;
  }
  // The row's centre sits 150 units below the content's top, which starts at the view's top edge (750): y 600.
  ScrollView& page;
  ScrollView* row = nullptr;
};

TEST_F(NestedScrollViewTest, DragsAcrossTheRowMoveThePage) {
  drag({500, 600}, {510, 700});
  EXPECT_FLOAT_EQ(top(page), 100.0f);
  EXPECT_FLOAT_EQ(row->content->anchoredPosition().x, 0.0f);

  drag({500, 700}, {400, 710});  // the row came up with the page
  EXPECT_FLOAT_EQ(row->content->anchoredPosition().x, -100.0f);
  EXPECT_FLOAT_EQ(top(page), 100.0f);
}

TEST_F(NestedScrollViewTest, AWheelTurnOverTheRowScrollsThePage) {
  app.input().scroll(500, 600, -1.0f);  // towards the user: what lies below
  settle();
  EXPECT_FLOAT_EQ(top(page), page.scrollSensitivity);
  EXPECT_FLOAT_EQ(row->content->anchoredPosition().x, 0.0f);
  // The row came up with the page: its middle is now a notch higher.
  app.input().scroll(Vec2{500, 600 + page.scrollSensitivity}, Vec2{-1.0f, 0.0f});
  settle();
  EXPECT_FLOAT_EQ(row->content->anchoredPosition().x, -row->scrollSensitivity);
}

}  // namespace
}  // namespace letrova
