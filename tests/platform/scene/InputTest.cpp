/*
 * Feeds pointer and key events to Input and checks what a frame then sees of them. The first test
 * drives an Input by hand, calling beginFrame() after each batch of events; the later ones use an
 * App, whose step() lets components read the touches and key handlers hear the keys. Touches keep
 * one phase for a whole frame, and a key is offered to one handler after another until one takes
 * it.
 */
#include <gtest/gtest.h>

#include "platform/scene/App.h"
#include "platform/scene/Input.h"
#include "platform/scene/KeyHandler.h"
#include "platform/scene/Node.h"

namespace letrova {
namespace {

TEST(InputTest, TouchPhasesFrameByFrame) {
  Input input;
  struct Frame {
    std::function<void()> feed;
    std::vector<std::pair<int, TouchPhase>> expected;  // finger and phase, in order
  };
  // All rows feed the same Input, so each depends on those before it. Fingers 1 and 2 go down in
  // rows 0 and 1 and leave in row 3; row 4 feeds nothing and expects no touches, since an ended or
  // cancelled touch lasts one frame.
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
         // Both events fall into one frame, which has room for one phase per finger: Began wins
         // over Moved, and the movement shows only in the position and the delta.
         input.pointerDown(3, {0, 0});
         input.pointerMove(3, {4, 3});
       },
       {{3, TouchPhase::Began}}},
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "frame " << i);
    frames[i].feed();
    input.beginFrame();
    // This must be an assertion that stops the test, because the loop below indexes the expected
    // list by the touch count.
    ASSERT_EQ(input.touchCount(), static_cast<int>(frames[i].expected.size()));
    for (int t = 0; t < input.touchCount(); ++t) {
      EXPECT_EQ(input.touch(t).fingerId, frames[i].expected[static_cast<std::size_t>(t)].first);
      EXPECT_EQ(input.touch(t).phase, frames[i].expected[static_cast<std::size_t>(t)].second);
    }
  }
  ASSERT_NE(input.findTouch(3), nullptr);
  EXPECT_EQ(input.findTouch(3)->position, (Vec2{4, 3})) << "moved in the frame it began: position follows";
  // The delta is measured from where the finger went down, (0, 0), as there is no earlier frame to
  // compare with.
  EXPECT_EQ(input.findTouch(3)->deltaPosition, (Vec2{4, 3}));
  EXPECT_EQ(input.findTouch(1), nullptr);
}

TEST(InputTest, WindowCoordinatesAndReadingDuringAFrame) {
  // Only y is flipped: 1920 - 20 = 1900, while x stays 100.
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
  // The third frame still counts 2, because the lifted finger 0 is present there with its final
  // phase; only the fourth drops to 1.
  EXPECT_EQ(r.counts, (std::vector<int>{0, 2, 2, 1}));
}

// A key handler that notes the keys it hears and takes those it is told to.
struct KeyNotes : Component, KeyHandler {
  std::vector<std::string>* heard = nullptr;
  std::string label;
  bool takes = false;
  // The key is noted before the answer is given, so the list also shows the handlers that were
  // asked and passed.
  bool onKeyDown(const KeyPress& key) override {
    heard->push_back(label + ":" + keyPressName(key));
    return takes;
  }
};

TEST(InputTest, KeysGoToTheTopmostShownHandlerThatTakesThem) {
  App app;
  std::vector<std::string> heard;
  const auto add = [&](Node& node, std::string label, bool takes) -> KeyNotes& {
    KeyNotes& k = node.addComponent<KeyNotes>();
    k.heard = &heard;
    k.label = std::move(label);
    k.takes = takes;
    return k;
  };
  // screen (takes) > [panel (passes) > field (passes)], popup (inactive, takes)
  Node& screen = app.root().createChild("screen");
  Node& panel = screen.createChild("panel");
  Node& field = panel.createChild("field");
  Node& popup = screen.createChild("popup");
  add(screen, "screen", true);
  add(panel, "panel", false);
  add(field, "field", false);
  add(popup, "popup", true);
  popup.setActive(false);

  app.input().keyDown(Key::Escape);
  app.step();
  // Children before their parent, later siblings first; the inactive popup hears nothing; the screen takes it.
  EXPECT_EQ(heard, (std::vector<std::string>{"field:escape", "panel:escape", "screen:escape"}));

  heard.clear();
  // The popup is a later sibling of the panel, so it is asked before the panel and the field, and
  // taking the key keeps it from all the others.
  popup.setActive(true);
  app.input().keyDown(Key::Delete);
  app.step();
  EXPECT_EQ(heard, std::vector<std::string>{"popup:delete"}) << "the shown popup, drawn last, takes it first";

  // A key is not a touch.
  EXPECT_EQ(app.input().touchCount(), 0);
  // Names are matched with their case, and the lower-case form is the one that keyPressName() gave
  // in the entries above.
  EXPECT_EQ(keyFromName("escape"), Key::Escape);
  EXPECT_EQ(keyFromName("Escape"), std::nullopt);
}

TEST(InputTest, TheSceneServesTheInput) {
  App app;
  EXPECT_EQ(app.scene().services().find<Input>(), &app.input());
}

}  // namespace
}  // namespace letrova
