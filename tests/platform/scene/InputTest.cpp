#include <gtest/gtest.h>

#include "platform/scene/App.h"
#include "platform/scene/Input.h"
#include "platform/scene/Node.h"

namespace letrova {
namespace {

TEST(InputTest, TouchPhasesFrameByFrame) {
  Input input;
  struct Frame {
    std::function<void()> feed;
    std::vector<std::pair<int, TouchPhase>> expected;  // finger and phase, in order
  };
  const std::vector<Frame> frames = {
      {[&] {
         input.pointerDown(1, {10, 10});
       },
       {{1, TouchPhase::Began}}},
      {[&] {
         input.pointerDown(2, {50, 50});
       },
       {{1, TouchPhase::Stationary}, {2, TouchPhase::Began}}},
      {[&] {
         input.pointerMove(1, {15, 20});
       },
       {{1, TouchPhase::Moved}, {2, TouchPhase::Stationary}}},
      {[&] {
         input.pointerUp(1, {15, 20});
         input.pointerCancel(2);
       },
       {{1, TouchPhase::Ended}, {2, TouchPhase::Cancelled}}},
      {[] {}, {}},
      {[&] {
         input.pointerDown(3, {0, 0});
         input.pointerMove(3, {4, 3});
       },
       {{3, TouchPhase::Began}}},
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "frame " << i);
    frames[i].feed();
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), static_cast<int>(frames[i].expected.size()));
    for (int t = 0; t < input.touchCount(); ++t) {
      EXPECT_EQ(input.touch(t).fingerId, frames[i].expected[static_cast<std::size_t>(t)].first);
      EXPECT_EQ(input.touch(t).phase, frames[i].expected[static_cast<std::size_t>(t)].second);
    }
  }
  ASSERT_NE(input.findTouch(3), nullptr);
  EXPECT_EQ(input.findTouch(3)->position, (Vec2{4, 3})) << "moved in the frame it began: position follows";
  EXPECT_EQ(input.findTouch(3)->deltaPosition, (Vec2{4, 3}));
  EXPECT_EQ(input.findTouch(1), nullptr);
}

TEST(InputTest, WindowCoordinatesAndReadingDuringAFrame) {
  EXPECT_EQ(Input::fromTopLeft({100, 20}, 1920), (Vec2{100, 1900}));

  // Touches fed between frames are seen by the components of the next frame.
  struct Reader : Component {
    App* app = nullptr;
    std::vector<int> counts;
    void onFrame() override { counts.push_back(app->input().touchCount()); }
  };
  App app;
  Reader& r = app.root().createChild("reader").addComponent<Reader>();
  r.app = &app;
  app.step();
  app.input().pointerDown(0, {1, 1});
  app.input().pointerDown(1, {2, 2});
  app.step();
  app.input().pointerUp(0, {1, 1});
  app.step();
  app.step();
  EXPECT_EQ(r.counts, (std::vector<int>{0, 2, 2, 1}));
}

}  // namespace
}  // namespace letrova
