#pragma once

// Turns the window's SDL events into the app's input: the mouse and a touch screen into touches, the keyboard into
// edits of the focused input field, the wheel into scrolls and, with Ctrl held, into a two-finger pinch around the
// pointer.
//
// | SDL event                          | becomes                                                              |
// |------------------------------------|----------------------------------------------------------------------|
// | left mouse button down, move, up   | touch 0 down, moves while the button is held, up                     |
// | finger down, motion, up            | touch 1, 2, ... (one per finger while it is down), positions scaled  |
// |                                    | from the window's 0..1 range to the screen image                     |
// | wheel (no Ctrl)                    | a scroll at the pointer, delta in wheel notches (y away from the user)|
// | wheel with Ctrl                    | a pinch: touches kPinchFingerA/B go down kPinchStartDistance pixels  |
// |                                    | apart around the pointer, then each notch moves them apart (away) or |
// |                                    | together (towards the user) by kPinchStep; they lift when Ctrl is     |
// |                                    | released or the wheel rests for kPinchIdleSeconds                     |
// | text input                         | InputField::insertText on the focused field                          |
// | Backspace, Delete, Left, Right     | backspace, deleteForward, moveCaret(-1 / +1) on the focused field    |
// | Enter (and keypad Enter)           | submit on the focused field                                          |
// | those keys with no field focused   | Input::keyDown with the modifiers held (Key.h): the key handlers of  |
// | or with a modifier, Escape, Up,    | the screens (KeyHandler.h), e.g. Delete removes the selected layer,  |
// | Down, Tab, and Ctrl or Alt with a  | Escape closes a popup, Shift+Left nudges the layer; Ctrl+Z, Ctrl+C,  |
// | letter or digit                    | Ctrl+V, Ctrl+D, ... arrive as their named shortcuts                  |
// | Ctrl+V with a field focused        | the clipboard's text inserted (Ctrl+Z and Ctrl+Y do nothing then)    |
// | any key down or up                 | Input::setHeldModifiers (Shift, Ctrl, Alt held now)                  |
// | low memory (SDL_APP_LOWMEMORY)     | the low-memory notifier's handlers                                   |
//
// | while a confirmation is open       | nothing of the above: Enter answers yes, Escape no, a click or a tap   |
// |                                    | on a button that button (DesktopDialogService.h); the rest is dropped  |
//
// Touches that SDL synthesises from the mouse, and mouse events it synthesises from touches, are ignored, so each
// contact counts once. Positions are converted from window points (top-left origin) to pixels of the drawable area,
// then into the screen image where the window shows it (its letterbox rect), with the origin at the image's bottom
// left; a point on a bar lies outside the image and touches nothing.

#include <cstdint>
#include <map>

#include <SDL_events.h>

#include "platform/geometry/Geometry.h"

namespace letrova {

class DesktopDialogService;
class Input;
class LowMemoryNotifier;
class Scene;

class WindowInput {
 public:
  static constexpr int kMouseFinger = 0;
  static constexpr int kPinchFingerA = 1000;
  static constexpr int kPinchFingerB = 1001;
  static constexpr float kPinchStartDistance = 200.0f;
  static constexpr float kPinchStep = 1.1f;
  static constexpr double kPinchIdleSeconds = 0.3;

  // input receives the pointer events and the keys no field of scene takes; the keyboard types into scene's
  // focused field; lowMemory (optional) hears SDL_APP_LOWMEMORY.
  WindowInput(Input& input, const Scene& scene, LowMemoryNotifier* lowMemory = nullptr,
              DesktopDialogService* dialogs = nullptr);

  // The window's size in points and its drawable area in pixels (they differ on high-density displays), and where
  // the screen image is shown in that area (pixels, origin top-left).
  void setSizes(Vec2 windowPoints, Vec2 drawablePixels, Rect imageRect);
  // The same for an image that fills the drawable area.
  void setSizes(Vec2 windowPoints, Vec2 drawablePixels) {
    setSizes(windowPoints, drawablePixels, {0.0f, 0.0f, drawablePixels.x, drawablePixels.y});
  }

  // Handles one event at the given time (seconds, any steady clock).
  void handle(const SDL_Event& event, double now);
  // Once a frame, before the app's step: moves the pinch's touches or lifts them. The touches go down, move and lift
  // in different frames, so that the frame they begin in and the frame of their last move see both of them down.
  void beginFrame(double now);

  // True while the Ctrl-wheel pinch holds its two touches down.
  bool pinching() const { return m_pinch.active; }

 private:
  struct Pinch {
    bool active = false;
    bool downDelivered = false;
    bool released = false;
    Vec2 center;
    float distance = 0.0f;
    float target = 0.0f;
    double lastWheel = 0.0;
  };

  // Screen-image pixels (origin bottom-left) of a point of the drawable area (pixels, origin top-left).
  Vec2 imagePoint(Vec2 drawable) const;
  Vec2 toScreen(float windowX, float windowY) const;
  Vec2 fingerToScreen(float normalizedX, float normalizedY) const;
  void wheel(const SDL_MouseWheelEvent& wheel, double now);
  void movePinch(float distance);
  void endPinch();
  void key(const SDL_KeyboardEvent& key);
  // Tells the input method where the focused field shows its text (window points), so that its candidate list opens
  // beside it; only when that place changed.
  void updateTextInputRect();
  // While a confirmation is open every event goes here; true when the event was the confirmation's.
  bool answerDialog(const SDL_Event& event);
  int fingerFor(SDL_FingerID id, bool create);

  Input& m_input;
  const Scene& m_scene;
  LowMemoryNotifier* m_lowMemory;
  DesktopDialogService* m_dialogs;
  Vec2 m_windowPoints{1.0f, 1.0f};
  Vec2 m_drawablePixels{1.0f, 1.0f};
  Rect m_imageRect{0.0f, 0.0f, 1.0f, 1.0f};
  Vec2 m_pointer;
  bool m_mouseDown = false;
  bool m_ctrl = false;
  std::map<SDL_FingerID, int> m_fingers;
  int m_nextFinger = 1;
  Pinch m_pinch;
  SDL_Rect m_textInputRect{0, 0, 0, 0};
};

}  // namespace letrova
