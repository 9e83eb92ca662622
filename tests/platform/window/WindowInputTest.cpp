/*
 * Builds SDL events by hand, feeds them to a WindowInput and checks what comes out in the app:
 * numbered touches, scroll deltas, key presses, the text of a focused field and low-memory calls.
 * No window is opened; the fixture hands over the window and pixel sizes and keeps its own clock.
 * Touches, scrolls and key presses are checked after a frame, while field text, held modifiers and
 * the low-memory call are checked straight after the event. SDL counts points down from the top,
 * the app counts pixels up from the bottom, so most expected positions are scaled and flipped. The
 * letterbox function is also tested alone, as plain arithmetic.
 */
#include "platform/window/WindowInput.h"

#include <gtest/gtest.h>

#include <SDL_touch.h>

#include <cstring>

#include "platform/controls/InputField.h"
#include "platform/device/LowMemoryNotifier.h"
#include "platform/scene/App.h"
#include "platform/scene/KeyHandler.h"
#include "platform/scene/PointerHandlers.h"
#include "platform/window/Letterbox.h"

namespace letrova {
namespace {

// The event starts zeroed, so fields not set here read as 0. The position is in window points from
// the top left; which tells a real mouse (0 here) from SDL_TOUCH_MOUSEID.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Carries only the new position and the device; no button state is set, so whether a motion drags
// a touch depends on the button events sent before it.
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Finger positions are shares of the window from 0 to 1 with y downwards, not points as for the
// mouse. The default device is simply one that differs from SDL_MOUSE_TOUCHID.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Positive notches turn the wheel away from the user, negative ones towards the user. An SDL wheel
// event made here has no pointer position, so tests that depend on one send a motion first.
SDL_Event wheel(int notches) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = notches;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  return e;
}

// mod is the modifier state SDL reports with the key. It is not worked out from earlier key
// events, so a chord has to pass it explicitly.
SDL_Event key(Uint32 type, SDL_Keycode code, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  e.key.keysym.mod = mod;
  return e;
}

// Copies at most one byte less than the buffer holds; the zeroed event then supplies the
// terminator. Longer text would be cut, perhaps inside a UTF-8 character.
SDL_Event text(const char* typed) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, typed, sizeof(e.text.text) - 1);
  return e;
}

// A window of 100 x 200 points showing a screen image of 200 x 400 pixels (a display of density 2).
class WindowInputTest : public ::testing::Test {
 protected:
  // input is built from app and lowMemory, so both must stay declared before it: members are
  // constructed in declaration order and destroyed in reverse.
  WindowInputTest() : app(AppConfig{{200.0f, 400.0f}, {200.0f, 400.0f}}), input(app.input(), app.scene(), &lowMemory) {
    // Without a third argument the image fills the window, so a point (x, y) becomes the pixel
    // (2x, 400 - 2y).
    input.setSizes({100.0f, 200.0f}, {200.0f, 400.0f});
  }

  // Runs one frame (the window's order: the input's frame work, then the app's step).
  void frame() {
    // Time moves only here, a sixtieth of a second per frame, which keeps the pinch timeout
    // independent of the real clock.
    now += 1.0 / 60.0;
    input.beginFrame(now);
    app.step();
  }
  // Events carry the time of the last frame, so several sent in a row share one moment.
  void send(const SDL_Event& e) { input.handle(e, now); }
  // Null when no touch has this number. Tests look the touch up again after each frame instead of
  // keeping the pointer.
  const Touch* touch(int id) { return app.input().findTouch(id); }

  LowMemoryNotifier lowMemory;
  App app;
  WindowInput input;
  double now = 0.0;
};

TEST_F(WindowInputTest, TheLeftMouseButtonIsTouchZeroInBottomLeftPixels) {
  send(mouseMotion(5, 5));
  frame();
  EXPECT_EQ(app.input().touchCount(), 0);  // moving without a button touches nothing

  // (10, 20) points are (20, 40) pixels from the top left, and 400 - 40 gives y = 360.
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
  frame();
  ASSERT_NE(touch(0), nullptr);
  EXPECT_EQ(touch(0)->phase, TouchPhase::Began);
  EXPECT_EQ(touch(0)->position, (Vec2{20.0f, 360.0f}));

  send(mouseMotion(30, 20));
  frame();
  EXPECT_EQ(touch(0)->phase, TouchPhase::Moved);
  EXPECT_EQ(touch(0)->position, (Vec2{60.0f, 360.0f}));

  // The release comes at a new height without a motion before it, so the ended touch must take its
  // position from the button event itself: 400 - 2 x 100 = 200.
  send(mouseButton(SDL_MOUSEBUTTONUP, 30, 100));
  frame();
  EXPECT_EQ(touch(0)->phase, TouchPhase::Ended);
  EXPECT_EQ(touch(0)->position, (Vec2{60.0f, 200.0f}));
  // An ended touch can be seen for one frame and is gone in the next.
  frame();
  EXPECT_EQ(app.input().touchCount(), 0);

  // Mouse events that SDL makes from a touch screen are left out (the fingers come on their own).
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID));
  frame();
  EXPECT_EQ(app.input().touchCount(), 0);
}

// Fingers are numbered from 1, since 0 belongs to the mouse, in the order they go down and
// whatever their SDL ids are.
TEST_F(WindowInputTest, FingersOfATouchScreenAreTouchesOfTheirOwn) {
  send(finger(SDL_FINGERDOWN, 501, 0.25f, 0.5f));
  send(finger(SDL_FINGERDOWN, 502, 0.75f, 0.0f));
  send(finger(SDL_FINGERDOWN, 503, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));  // made by SDL from the mouse
  frame();
  ASSERT_EQ(app.input().touchCount(), 2);
  EXPECT_EQ(touch(1)->position, (Vec2{50.0f, 200.0f}));
  EXPECT_EQ(touch(2)->position, (Vec2{150.0f, 400.0f}));

  send(finger(SDL_FINGERMOTION, 502, 0.75f, 1.0f));
  // Finger 502 moves while 501 lifts in the same frame; each must change only its own touch.
  send(finger(SDL_FINGERUP, 501, 0.25f, 0.5f));
  frame();
  EXPECT_EQ(touch(2)->phase, TouchPhase::Moved);
  EXPECT_EQ(touch(2)->position, (Vec2{150.0f, 0.0f}));
  EXPECT_EQ(touch(1)->phase, TouchPhase::Ended);

  // A new finger takes the number that is free again.
  send(finger(SDL_FINGERDOWN, 504, 0.1f, 0.1f));
  frame();
  ASSERT_NE(touch(1), nullptr);
  EXPECT_EQ(touch(1)->phase, TouchPhase::Began);
  // Finger 502 sent nothing this time, so its touch rests but keeps the number 2.
  EXPECT_EQ(touch(2)->phase, TouchPhase::Stationary);
}

// Keeps each scroll as an entry of its own, so a test can tell two notch events from one summed
// delta.
class ScrollCatcher : public Component, public ScrollHandler {
 public:
  void onScroll(const PointerEvent& event) override { deltas.push_back(event.scrollDelta); }
  std::vector<Vec2> deltas;
};

TEST_F(WindowInputTest, TheWheelScrollsWhatIsUnderThePointer) {
  Node& panel = app.root().createChild("panel");
  panel.setAnchorMin({0, 0});
  panel.setAnchorMax({1, 1});
  panel.setSizeDelta({0, 0});
  // The panel has no graphic to make it a target, so it is made one by hand; its anchors stretch
  // it over the whole screen.
  panel.setRaycastTarget(true);
  auto& catcher = panel.addComponent<ScrollCatcher>();
  send(mouseMotion(50, 50));
  send(wheel(2));
  send(wheel(-1));
  frame();
  // Both wheel events fell into one frame, yet they arrive separately and in order, not as a
  // single delta of 1.
  EXPECT_EQ(catcher.deltas, (std::vector<Vec2>{{0, 2}, {0, -1}}));
  EXPECT_EQ(app.input().touchCount(), 0);
}

// The pinch is made of two ordinary touches, so the test follows their distance: 200 at the start,
// 242 after two notches out, 220 after one back.
TEST_F(WindowInputTest, CtrlAndTheWheelPinchTwoFingersAroundThePointer) {
  send(mouseMotion(50, 100));  // the pointer at (100, 200) pixels
  send(key(SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL));
  send(wheel(1));
  send(wheel(1));
  frame();
  // The fingers go down 200 pixels apart around the pointer; in this frame they only begin.
  ASSERT_EQ(app.input().touchCount(), 2);
  EXPECT_TRUE(input.pinching());
  EXPECT_EQ(touch(WindowInput::kPinchFingerA)->phase, TouchPhase::Began);
  EXPECT_EQ(touch(WindowInput::kPinchFingerA)->position, (Vec2{0.0f, 200.0f}));
  EXPECT_EQ(touch(WindowInput::kPinchFingerB)->position, (Vec2{200.0f, 200.0f}));

  // The spread waits for this second frame, so that the fingers are first seen at their starting
  // distance.
  frame();
  // Two notches away from the user spread them to 200 x 1.1 x 1.1 = 242 pixels.
  EXPECT_EQ(touch(WindowInput::kPinchFingerB)->phase, TouchPhase::Moved);
  EXPECT_NEAR(touch(WindowInput::kPinchFingerB)->position.x - touch(WindowInput::kPinchFingerA)->position.x, 242.0f,
              0.01f);
  EXPECT_FLOAT_EQ(touch(WindowInput::kPinchFingerA)->position.y, 200.0f);

  // A notch towards the user brings them together again; letting go of Ctrl lifts them after that move.
  send(wheel(-1));
  // Sent in the same frame as the last notch: 242 / 1.1 = 220 must still be reached before the
  // fingers end, one frame later.
  send(key(SDL_KEYUP, SDLK_LCTRL));
  frame();
  EXPECT_NEAR(touch(WindowInput::kPinchFingerB)->position.x - touch(WindowInput::kPinchFingerA)->position.x, 220.0f,
              0.01f);
  EXPECT_EQ(touch(WindowInput::kPinchFingerA)->phase, TouchPhase::Moved);
  frame();
  EXPECT_EQ(touch(WindowInput::kPinchFingerA)->phase, TouchPhase::Ended);
  EXPECT_EQ(touch(WindowInput::kPinchFingerB)->phase, TouchPhase::Ended);
  EXPECT_FALSE(input.pinching());

  // Without Ctrl the wheel scrolls again and no finger goes down.
  send(wheel(1));
  frame();
  frame();
  EXPECT_EQ(app.input().touchCount(), 0);
}

// Ctrl stays down here, so only the idle time can end the pinch. The notch is sent at time 0,
// which makes now the time since the wheel last turned: the pinch must hold for 10 frames (about
// 0.17 s) and be over within 30 (0.5 s).
TEST_F(WindowInputTest, APinchLiftsWhenTheWheelRests) {
  send(key(SDL_KEYDOWN, SDLK_RCTRL, KMOD_RCTRL));
  send(wheel(1));
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_TRUE(input.pinching());
  for (int i = 0; i < 20 && input.pinching(); ++i) frame();  // a third of a second without the wheel
  EXPECT_FALSE(input.pinching());
  EXPECT_GE(now, WindowInput::kPinchIdleSeconds);
}

// Backspace removes the whole "ö", though it is two bytes in UTF-8. Two steps left put the caret
// after "H"; typing "l" gives "Hlal", Delete takes the "a", and after one step right the "o" goes
// to the end.
TEST_F(WindowInputTest, KeysEditTheFocusedInputField) {
  Node& node = app.root().createChild("field");
  auto& field = node.addComponent<InputField>();
  send(text("ignored"));  // no field has the focus yet
  field.activateInputField();
  ASSERT_TRUE(field.isFocused());
  for (const char* typed : {"Ha", "l", "ö"}) send(text(typed));
  EXPECT_EQ(field.text(), "Halö");
  send(key(SDL_KEYDOWN, SDLK_BACKSPACE));
  EXPECT_EQ(field.text(), "Hal");
  send(key(SDL_KEYDOWN, SDLK_LEFT));
  send(key(SDL_KEYDOWN, SDLK_LEFT));
  send(text("l"));
  send(key(SDL_KEYDOWN, SDLK_DELETE));
  EXPECT_EQ(field.text(), "Hll");
  send(key(SDL_KEYDOWN, SDLK_RIGHT));
  send(text("o"));
  EXPECT_EQ(field.text(), "Hllo");
  send(key(SDL_KEYUP, SDLK_BACKSPACE));  // releases do nothing
  EXPECT_EQ(field.text(), "Hllo");
  send(key(SDL_KEYDOWN, SDLK_RETURN));  // a single-line field ends its edit
  EXPECT_FALSE(field.isFocused());
  send(text("x"));
  EXPECT_EQ(field.text(), "Hllo");
}

// Records the presses it is offered and answers true to each; tests compare the list, so order and
// repeats count.
class KeyCatcher : public Component, public KeyHandler {
 public:
  bool onKeyDown(const KeyPress& k) override {
    keys.push_back(k);
    return true;
  }
  std::vector<KeyPress> keys;
};

TEST_F(WindowInputTest, KeysNoFieldTakesGoToTheScreensKeyHandlers) {
  auto& catcher = app.root().createChild("screen").addComponent<KeyCatcher>();
  Node& node = app.root().createChild("field");
  auto& field = node.addComponent<InputField>();
  field.activateInputField();
  send(key(SDL_KEYDOWN, SDLK_DELETE));
  send(key(SDL_KEYDOWN, SDLK_ESCAPE));
  frame();
  EXPECT_EQ(catcher.keys, std::vector<KeyPress>{Key::Escape}) << "the focused field took Delete; Escape is not its";
  field.deactivateInputField();
  send(key(SDL_KEYDOWN, SDLK_DELETE));
  send(key(SDL_KEYUP, SDLK_DELETE));
  send(key(SDL_KEYDOWN, SDLK_RETURN));
  send(key(SDL_KEYDOWN, SDLK_a));  // letters arrive as text, never as keys
  frame();
  // The list was not cleared, so Escape still leads it. The release of Delete and the plain "a"
  // added nothing.
  EXPECT_EQ(catcher.keys, (std::vector<KeyPress>{Key::Escape, Key::Delete, Key::Enter}));
}

// Undo and redo arrive as named keys without their chord, with either Ctrl key. The last check
// expects the count to stay at 3.
TEST_F(WindowInputTest, CtrlZUndoesAndCtrlShiftZOrCtrlYRedoesUnlessAFieldHasTheFocus) {
  auto& catcher = app.root().createChild("screen").addComponent<KeyCatcher>();
  send(key(SDL_KEYDOWN, SDLK_z, KMOD_LCTRL));
  send(key(SDL_KEYDOWN, SDLK_z, KMOD_LCTRL | KMOD_LSHIFT));
  send(key(SDL_KEYDOWN, SDLK_y, KMOD_RCTRL));
  send(key(SDL_KEYDOWN, SDLK_z));  // a plain z is text
  frame();
  EXPECT_EQ(catcher.keys, (std::vector<KeyPress>{Key::Undo, Key::Redo, Key::Redo}));
  auto& field = app.root().createChild("field").addComponent<InputField>();
  field.activateInputField();
  send(key(SDL_KEYDOWN, SDLK_z, KMOD_LCTRL));
  frame();
  EXPECT_EQ(catcher.keys.size(), 3u) << "typing in a field, Ctrl+Z does not reach the canvas";
}

TEST_F(WindowInputTest, ChordsArriveWithTheirModifiersAndShortcutsByName) {
  struct Case {
    SDL_Keycode code;
    Uint16 mod;
    KeyPress heard;
  };
  // Left and right modifier keys count as the same. A Ctrl chord with a name of its own loses the
  // modifier (Ctrl+D is Duplicate), while one without a name arrives as a letter with its modifier
  // (Ctrl+Q, Alt+D).
  const std::vector<Case> cases = {
      {SDLK_LEFT, KMOD_LSHIFT, {Key::Left, kShiftModifier}},
      {SDLK_UP, KMOD_NONE, {Key::Up, kNoModifier}},
      {SDLK_DOWN, KMOD_RSHIFT, {Key::Down, kShiftModifier}},
      {SDLK_TAB, KMOD_NONE, {Key::Tab, kNoModifier}},
      {SDLK_d, KMOD_LCTRL, {Key::Duplicate, kNoModifier}},
      {SDLK_c, KMOD_RCTRL, {Key::Copy, kNoModifier}},
      {SDLK_v, KMOD_LCTRL, {Key::Paste, kNoModifier}},
      {SDLK_q, KMOD_LCTRL, {Key::Letter, kCtrlModifier, 'q'}},
      {SDLK_d, KMOD_LALT, {Key::Letter, kAltModifier, 'd'}},
  };
  auto& catcher = app.root().createChild("screen").addComponent<KeyCatcher>();
  for (const Case& c : cases) {
    catcher.keys.clear();
    send(key(SDL_KEYDOWN, c.code, c.mod));
    frame();
    ASSERT_EQ(catcher.keys.size(), 1u) << keyPressName(c.heard);
    EXPECT_EQ(keyPressName(catcher.keys[0]), keyPressName(c.heard));
  }
  catcher.keys.clear();
  auto& field = app.root().createChild("field").addComponent<InputField>();
  field.activateInputField();
  send(key(SDL_KEYDOWN, SDLK_LEFT, KMOD_LSHIFT));
  frame();
  ASSERT_EQ(catcher.keys.size(), 1u) << "Shift+Left is no editing key of a field: the screens hear it";
  send(key(SDL_KEYDOWN, SDLK_LEFT));
  send(key(SDL_KEYDOWN, SDLK_v, KMOD_LCTRL));
  frame();
  EXPECT_EQ(catcher.keys.size(), 1u) << "a plain Left moves the caret and Ctrl+V pastes text into the field";
}

// SDL's mod field is not enough here: on the way down it lacks the key just pressed, on the way up
// it still holds the key just released. The key itself has to be counted in or out.
TEST_F(WindowInputTest, HeldModifiersFollowTheKeysDownAndUp) {
  // This local hides the fixture's member of the same name; send still goes through the
  // WindowInput.
  Input& input = app.input();
  send(key(SDL_KEYDOWN, SDLK_LALT, KMOD_NONE));
  EXPECT_EQ(input.heldModifiers(), unsigned{kAltModifier});
  send(key(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LALT));
  EXPECT_EQ(input.heldModifiers(), unsigned{kAltModifier | kShiftModifier});
  send(key(SDL_KEYUP, SDLK_LALT, KMOD_LALT | KMOD_LSHIFT));
  EXPECT_EQ(input.heldModifiers(), unsigned{kShiftModifier});
  send(key(SDL_KEYUP, SDLK_LSHIFT, KMOD_LSHIFT));
  EXPECT_EQ(input.heldModifiers(), unsigned{kNoModifier});
}

TEST(LetterboxTest, ThePortraitImageKeepsItsShapeCentredInAnyWindow) {
  struct Case {
    Vec2 area;
    Rect expected;
  };
  const Vec2 portrait{1080, 1920};
  // Sizes are rounded to whole pixels: at height 1080 the width is 1080 x 1080 / 1920 = 607.5, so
  // 608, and the bars are (1920 - 608) / 2 = 656. For the 1 x 1 area, 0.5625 becomes 1.
  const std::vector<Case> cases = {
      {{540, 960}, {0, 0, 540, 960}},       // the same shape: no bars
      {{1920, 1080}, {656, 0, 608, 1080}},  // landscape: bars left and right
      {{540, 1200}, {0, 120, 540, 960}},    // taller: bars above and below
      {{1, 1}, {0, 0, 1, 1}},               // never empty
  };
  for (const Case& c : cases) {
    EXPECT_EQ(letterbox(c.area, portrait), c.expected) << c.area.x << "x" << c.area.y;
  }
  EXPECT_EQ(letterbox({700, 300}, {0, 0}), (Rect{0, 0, 700, 300})) << "no shape: the image fills the area";
}

TEST_F(WindowInputTest, TouchesAreMappedThroughTheLetterbox) {
  // A window of 300 x 200 points at density 2 (600 x 400 pixels) shows the image in the 200 x 400 rect at x 200.
  input.setSizes({300.0f, 200.0f}, {600.0f, 400.0f}, letterbox({600.0f, 400.0f}, {200.0f, 400.0f}));
  // 150 points are 300 pixels, less the 200 of the left bar gives 100; 50 points are 100 pixels
  // down, so y is 400 - 100 = 300.
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 150, 50));  // the window's centre column, a quarter down
  frame();
  ASSERT_NE(touch(0), nullptr);
  EXPECT_EQ(touch(0)->position, (Vec2{100.0f, 300.0f})) << "the image's centre column, a quarter down";
  // The touch is neither clamped nor dropped outside the image: 2 x 10 - 200 = -180.
  send(mouseButton(SDL_MOUSEBUTTONUP, 10, 50));  // on the left bar: outside the image
  frame();
  EXPECT_LT(touch(0)->position.x, 0.0f);
  // A finger's share is of the whole window, bars included: 0.5 x 600 - 200 = 100.
  send(finger(SDL_FINGERDOWN, 9, 0.5f, 1.0f));
  frame();
  EXPECT_EQ(touch(1)->position, (Vec2{100.0f, 0.0f}));
}

TEST_F(WindowInputTest, LowMemoryReachesTheNotifier) {
  int calls = 0;
  lowMemory.subscribe([&calls] { ++calls; });
  SDL_Event e{};
  e.type = SDL_APP_LOWMEMORY;
  send(e);
  // Checked without a frame in between: subscribers are called while the event is handled.
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace letrova
