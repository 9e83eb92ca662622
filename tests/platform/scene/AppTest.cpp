/*
 * Runs the app one frame at a time and checks what each frame does, mostly through a journal of
 * strings. The fixture hooks a network pump, a layout pass and a draw pass into the app, and
 * recorder components and coroutine tasks write to the same journal, so comparing it with an
 * expected list proves the order of the steps. Entries pile up until a test clears them, which is
 * why setup is usually followed by a clear. Later tests cover the clock, the mapping from screen
 * to canvas, and when the app reports that it needs another frame or a wake time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/scene/App.h"
#include "platform/scene/Awaitables.h"
#include "platform/scene/Node.h"
#include "tests/platform/scene/Recorder.h"

namespace letrova {
namespace {

using test::addRecorder;
using test::Journal;
using test::Recorder;

// Leaves one entry at each of its two resume points in a frame: after the components' frame hooks
// and before the network pump, then after drawing.
Task frameProbe(Journal* journal) {
  co_await nextFrame();
  journal->push_back("task:next");
  co_await endOfFrame();
  journal->push_back("task:endOfFrame");
}

class AppTest : public ::testing::Test {
 protected:
  AppTest() {
    app.addNetworkPump([this] { journal.push_back("network"); });
    app.addLayoutPass([this] { journal.push_back("layout"); });
    app.addDrawPass([this] { journal.push_back("draw"); });
  }

  Journal journal;  // outlives the app: components write to it while the app ends
  App app;
};

TEST_F(AppTest, OneFrameRunsItsStepsInOrder) {
  Node& n = app.root().createChild("n");
  Recorder& r = addRecorder(n, "r", journal);
  app.tasks().start(frameProbe(&journal));
  // The destroy is asked for inside the frame hook, yet "r:hidden" and "r:destroyed" come last in
  // the expected journal, because destruction waits until the frame has drawn.
  r.whenFrame = [](Recorder& self) { destroy(self); };
  // Drops what was written while the recorder was added, so the comparison covers the frame alone.
  journal.clear();
  app.step();
  EXPECT_EQ(journal, (Journal{"r:first", "r:frame", "task:next", "network", "layout", "draw", "task:endOfFrame",
                              "r:hidden", "r:destroyed"}));
  EXPECT_EQ(app.phase(), FramePhase::Idle);
}

TEST_F(AppTest, DestructionComesAfterDrawingAllAtOnce) {
  Node& list = app.root().createChild("list");
  for (const char* name : {"a", "b", "c"}) addRecorder(list.createChild(name), name, journal);
  // Starts at a value no child count can have, so a draw pass that never ran would not pass for an
  // empty list.
  int drawnChildren = -1;
  app.addDrawPass([&] { drawnChildren = list.childCount(); });
  app.step();
  journal.clear();
  // These references are held across the frame to show that they compare equal to null once their
  // targets are destroyed.
  const NodeRef a = *list.find("a");
  const Ref<Recorder> c = list.find("c")->getComponent<Recorder>();
  list.find("a")->getComponent<Recorder>()->whenFrame = [&](Recorder&) {
    destroy(*list.find("a"));
    destroy(*list.find("c"));
  };
  app.step();
  EXPECT_EQ(drawnChildren, 3) << "destroyed nodes are still drawn in their last frame";
  EXPECT_EQ(journal, (Journal{"a:frame", "b:frame", "c:frame", "network", "layout", "draw", "a:hidden", "c:hidden",
                              "a:destroyed", "c:destroyed"}));
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(c, nullptr);
  EXPECT_EQ(list.childCount(), 1);
}

TEST_F(AppTest, AFailingHookIsLoggedAndTheFrameGoesOn) {
  std::vector<std::string> errors;
  app.log().setSink([&](LogLevel, std::string_view m) { errors.emplace_back(m); });
  App::HookId later = 0;
  app.addNetworkPump([&] {
    // The id is captured by reference because the second pump is registered only below. Pumps run
    // in the order they were added, so this one removes the other before its turn in the same
    // step, then throws.
    app.removeHook(later);
    throw std::runtime_error("socket closed");
  });
  later = app.addNetworkPump([&] { journal.push_back("removed hook ran"); });
  app.step();
  EXPECT_EQ(errors, (std::vector<std::string>{"network pump failed: socket closed"}));
  EXPECT_EQ(journal, (Journal{"network", "layout", "draw"})) << "a hook removed in the step is not called";
}

TEST_F(AppTest, ClockAndScreenMapping) {
  // A step without an argument advances the clock by 1/60 second, so 60 of them make one second.
  for (int i = 0; i < 60; ++i) app.step();
  EXPECT_EQ(app.frameCount(), 60);
  EXPECT_NEAR(app.time(), 1.0, 1e-9);
  app.step(0.25);
  EXPECT_NEAR(app.time(), 1.25, 1e-9);

  struct Case {
    Vec2 screen;
    float scale;
    Vec2 canvas;
  };
  const Case cases[] = {
      {{1080, 1920}, 1.0f, {1080, 1920}},
      {{540, 960}, 0.5f, {1080, 1920}},
      {{1080, 1080}, 0.5625f, {1920, 1920}},  // a square window: the height limits, the canvas widens
      {{2160, 1920}, 1.0f, {2160, 1920}},
  };
  // The scale is the smaller of width/1080 and height/1920, and the canvas is the screen divided
  // by it. For 1080x1080 that is min(1, 0.5625), giving a canvas of 1080/0.5625 = 1920 on each
  // side.
  for (const Case& c : cases) {
    app.setScreenSize(c.screen);
    EXPECT_FLOAT_EQ(app.scaleFactor(), c.scale);
    EXPECT_FLOAT_EQ(app.scene().canvasSize().x, c.canvas.x);
    EXPECT_FLOAT_EQ(app.scene().canvasSize().y, c.canvas.y);
    const auto corners = app.root().worldCorners();
    EXPECT_NEAR(corners[2].x, c.screen.x, 1e-2f) << "the root covers the screen";
    EXPECT_NEAR(corners[2].y, c.screen.y, 1e-2f);
  }
}

Task waitThenMove(Node& node, double seconds) {
  co_await letrova::seconds(seconds);
  node.setAnchoredPosition({5.0f, 0.0f});
}

Task everyFrame(int* frames) {
  for (;;) {
    co_await nextFrame();
    ++*frames;
  }
}

// Runs frames until the app says none is needed (at most limit); returns how many ran.
int settle(App& app, int limit = 20) {
  // The limit keeps the loop finite when something asks for frames for ever, as the everyFrame
  // task does.
  int ran = 0;
  while (app.needsFrame() && ran < limit) {
    app.step();
    ++ran;
  }
  return ran;
}

TEST_F(AppTest, AFrameIsNeededOnlyWhileSomethingHasWorkForIt) {
  Node& n = app.root().createChild("n");
  addRecorder(n, "r", journal);
  EXPECT_TRUE(app.needsFrame()) << "a component waits for its first frame";
  EXPECT_LE(settle(app), 3);
  EXPECT_FALSE(app.needsFrame());
  EXPECT_FALSE(app.nextWakeTime().has_value());

  struct Case {
    const char* what;
    std::function<void()> cause;
  };
  bool busy = false;
  // The second callback tells the app whether the pump has work pending. It reads busy by
  // reference, so the test can switch it on and off.
  app.addNetworkPump([] {}, [&busy] { return busy; });
  const Case cases[] = {
      {"a change of the scene",
       [&] {
         n.setAnchoredPosition(n.anchoredPosition() + Vec2{1.0f, 0.0f});
       }},
      {"a tap",
       [&] {
         app.input().pointerDown(0, {10.0f, 10.0f});
         app.input().pointerUp(0, {10.0f, 10.0f});
       }},
      {"a frame asked for", [&] { app.requestFrame(); }},
      {"a destroy", [&] { destroy(n.createChild("gone")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.cause();
    EXPECT_TRUE(app.needsFrame());
    EXPECT_LE(settle(app), 3);
    EXPECT_FALSE(app.needsFrame()) << "the frames after it find nothing to do";
  }
  busy = true;
  EXPECT_TRUE(app.needsFrame()) << "a request in flight keeps frames coming";
  busy = false;
  app.input().pointerDown(0, {10.0f, 10.0f});
  // Three frames are enough to use up the press itself, so a need that remains comes from the
  // pointer still being down.
  for (int i = 0; i < 3; ++i) app.step();
  EXPECT_TRUE(app.needsFrame()) << "a touch held down keeps frames coming";
  app.input().pointerUp(0, {10.0f, 10.0f});
  EXPECT_LE(settle(app), 3);

  // A task waiting for time names when it comes due; until then no frame is needed.
  app.tasks().start(waitThenMove(n, 0.5), "later");
  // No step has run since start(), so the task must already have run up to its first wait for the
  // wake time to be known.
  ASSERT_TRUE(app.nextWakeTime().has_value());
  EXPECT_NEAR(*app.nextWakeTime(), app.time() + 0.5, 1e-9);
  EXPECT_FALSE(app.needsFrame());
  app.step(0.5);
  EXPECT_EQ(n.anchoredPosition(), (Vec2{5.0f, 0.0f}));
  EXPECT_FALSE(app.nextWakeTime().has_value());

  // A task that runs every frame keeps frames coming.
  int frames = 0;
  app.tasks().start(everyFrame(&frames), "animation");
  EXPECT_TRUE(app.needsFrame());
  // Reaching the limit of 10 shows that the need for frames never went away by itself.
  EXPECT_EQ(settle(app, 10), 10);
  EXPECT_EQ(frames, 10);

  // A wake source that is due asks for a frame now.
  std::optional<double> due;
  app.addWakeSource([&due] { return due; });
  EXPECT_EQ(app.nextWakeTime(), std::nullopt);
  due = app.time() + 2.0;
  EXPECT_EQ(app.nextWakeTime(), due);
}

}  // namespace
}  // namespace letrova
