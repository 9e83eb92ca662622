/*
 * Routes SDL events into the app's input: an open confirmation gets each event first, and what it
 * leaves is turned by type into touches, scrolls, text edits or key presses. Positions go through
 * the sizes last given to setSizes(), so those must be current before events are handled. The
 * mouse handlers keep the last pointer position, which the wheel code then uses as the place of a
 * scroll or the centre of a pinch. A pinch is spread over frames: handle() puts the touches down
 * and sets a target distance, and beginFrame() moves or lifts them later. The focused field is
 * looked up anew for each event, so no pointer to a field outlives the call.
 */
#include "platform/window/WindowInput.h"
#include "platform/device/SdlLibrary.h"

#include <SDL_clipboard.h>
#include <SDL_keyboard.h>
#include <SDL_stdinc.h>
#include <SDL_touch.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/controls/InputField.h"
#include "platform/scene/Node.h"
#include "platform/views/TextView.h"
#include "platform/device/DesktopDialogService.h"
#include "platform/device/LowMemoryNotifier.h"
#include "platform/render/DialogOverlay.h"
#include "platform/scene/Input.h"

namespace letrova {

// Keeps references and pointers without owning them, so everything passed in must outlive this
// object. lowMemory and dialogs may be null; both are tested before use.
WindowInput::WindowInput(Input& input, const Scene& scene, LowMemoryNotifier* lowMemory, DesktopDialogService* dialogs)
    : m_input(input), m_scene(scene), m_lowMemory(lowMemory), m_dialogs(dialogs) {}

// The sides are held at 1 or more because toScreen() divides by the window's points and
// updateTextInputRect() by the drawable's pixels; a window with a zero side would otherwise divide
// by zero.
void WindowInput::setSizes(Vec2 windowPoints, Vec2 drawablePixels, Rect imageRect) {
  m_windowPoints = {std::max(windowPoints.x, 1.0f), std::max(windowPoints.y, 1.0f)};
  m_drawablePixels = {std::max(drawablePixels.x, 1.0f), std::max(drawablePixels.y, 1.0f)};
  m_imageRect = imageRect;
  m_imageRect.width = std::max(m_imageRect.width, 1.0f);
  m_imageRect.height = std::max(m_imageRect.height, 1.0f);
}

// Moves the origin to the image's corner first, then flips y within the image's height. With the
// image at x = 100, a drawable x of 300 becomes 200, and an x of 40 on the left bar becomes -60,
// outside the image.
Vec2 WindowInput::imagePoint(Vec2 drawable) const {
  return Input::fromTopLeft({drawable.x - m_imageRect.x, drawable.y - m_imageRect.y}, m_imageRect.height);
}

// Scales points to pixels before the letterbox offset is taken off, since the image rect is in
// pixels. In a window 540 points wide with 1080 drawable pixels, x = 270 becomes pixel 540.
Vec2 WindowInput::toScreen(float windowX, float windowY) const {
  return imagePoint({windowX * m_drawablePixels.x / m_windowPoints.x, windowY * m_drawablePixels.y / m_windowPoints.y});
}

Vec2 WindowInput::fingerToScreen(float normalizedX, float normalizedY) const {
  return imagePoint({normalizedX * m_drawablePixels.x, normalizedY * m_drawablePixels.y});
}

// Returns the app's number for an SDL finger, or -1 for an unknown one when create is false.
// Numbers start at 1, as 0 is the mouse. With 1 and 3 held, the next finger gets 2.
int WindowInput::fingerFor(SDL_FingerID id, bool create) {
  if (auto it = m_fingers.find(id); it != m_fingers.end()) return it->second;
  if (!create) return -1;
  // The smallest number no finger holds now, so that numbers stay small over a long session.
  int number = 1;
  for (bool taken = true; taken; ++number) {
    taken = false;
    for (const auto& [sdlId, used] : m_fingers) taken = taken || used == number;
    if (!taken) break;
  }
  m_fingers.emplace(id, number);
  return number;
}

bool WindowInput::answerDialog(const SDL_Event& event) {
  if (!m_dialogs || !m_dialogs->open()) return false;
  const auto answerAt = [this](Vec2 at) {
    // Laid out from the current image size at each release, so the button areas follow a resized
    // window.
    const DialogOverlay::Layout card = DialogOverlay::layout(m_imageRect.size());
    if (card.yes.contains(at)) m_dialogs->answer(true);
    if (card.no.contains(at)) m_dialogs->answer(false);
  };
  switch (event.type) {
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) m_dialogs->answer(true);
      if (event.key.keysym.sym == SDLK_ESCAPE) m_dialogs->answer(false);
      return true;
    case SDL_KEYUP:
      // Ctrl's state is still followed, so that a pinch begun before the card ends when Ctrl is let go.
      return event.key.keysym.sym != SDLK_LCTRL && event.key.keysym.sym != SDLK_RCTRL;
    // Presses are swallowed too, so they set no mouse state and get no finger number. Should the
    // card close before the release, handle() finds nothing to release and the screens never see
    // half a touch.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_TEXTINPUT:
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return true;
      // A press that began under the card (the click that asked) is cancelled, not released onto the screens.
      if (m_mouseDown) {
        m_mouseDown = false;
        m_input.pointerCancel(kMouseFinger);
      }
      answerAt(toScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      return true;
    case SDL_FINGERUP:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
      // Only a finger that went down before the card opened has a number here. Its touch is
      // cancelled and the number freed; a finger that went down on the card just answers.
      if (const int finger = fingerFor(event.tfinger.fingerId, false); finger >= 0) {
        m_input.pointerCancel(finger);
        m_fingers.erase(event.tfinger.fingerId);
      }
      answerAt(fingerToScreen(event.tfinger.x, event.tfinger.y));
      return true;
    // Focus loss is among the events passed on, so a held mouse press or a pinch still ends while
    // the card is open.
    default:
      return false;
  }
}

void WindowInput::handle(const SDL_Event& event, double now) {
  if (answerDialog(event)) return;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
      m_pointer = toScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      m_mouseDown = true;
      m_input.pointerDown(kMouseFinger, m_pointer);
      return;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      // Followed without a button held as well, because wheel() scrolls and pinches at this
      // position.
      m_pointer = toScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      if (m_mouseDown) m_input.pointerMove(kMouseFinger, m_pointer);
      return;
    case SDL_MOUSEBUTTONUP:
      // Without a press on record there is nothing to release: the card may have swallowed it, or
      // losing the focus may have cancelled it already.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !m_mouseDown) return;
      m_pointer = toScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      m_mouseDown = false;
      m_input.pointerUp(kMouseFinger, m_pointer);
      return;
    case SDL_MOUSEWHEEL:
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
      wheel(event.wheel, now);
      return;
    case SDL_FINGERDOWN:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      m_input.pointerDown(fingerFor(event.tfinger.fingerId, true), fingerToScreen(event.tfinger.x, event.tfinger.y));
      return;
    case SDL_FINGERMOTION: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      const int finger = fingerFor(event.tfinger.fingerId, false);
      if (finger >= 0) m_input.pointerMove(finger, fingerToScreen(event.tfinger.x, event.tfinger.y));
      return;
    }
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      const int finger = fingerFor(event.tfinger.fingerId, false);
      if (finger < 0) return;
      m_input.pointerUp(finger, fingerToScreen(event.tfinger.x, event.tfinger.y));
      // Erased only after pointerUp, which still needs the number; from here on a new finger can
      // take it.
      m_fingers.erase(event.tfinger.fingerId);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(event.key);
      return;
    case SDL_TEXTINPUT:
      // Text typed while no field is focused is dropped.
      if (InputField* field = InputField::focused(m_scene)) field->insertText(event.text.text);
      return;
    case SDL_TEXTEDITING:
      // An input method's composition, shown in the field until it is committed as SDL_TEXTINPUT.
      if (InputField* field = InputField::focused(m_scene)) {
        const std::string composing = event.edit.text;
        // SDL counts the cursor in characters (code points); the field takes a byte offset.
        std::size_t cursor = 0;
        // Each round steps over one character: its first byte, then the continuation bytes, whose
        // top two bits are 10. For "éa" with start 1 the cursor becomes 2, as é takes two bytes. A
        // start past the end stops at the text's size.
        for (int k = 0; k < event.edit.start && cursor < composing.size(); ++k) {
          do ++cursor;
          while (cursor < composing.size() && (static_cast<unsigned char>(composing[cursor]) & 0xC0) == 0x80);
        }
        field->setComposition(composing, cursor);
      }
      return;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys released while another window has the focus never reach us.
        m_ctrl = false;
        endPinch();
        if (m_mouseDown) {
          m_mouseDown = false;
          m_input.pointerCancel(kMouseFinger);
        }
      }
      return;
    case SDL_APP_LOWMEMORY:
      if (m_lowMemory) m_lowMemory->trigger();
      return;
    default:
      return;
  }
}

void WindowInput::wheel(const SDL_MouseWheelEvent& wheel, double now) {
  float notches = static_cast<float>(wheel.y);
  float sideways = static_cast<float>(wheel.x);
  if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
    notches = -notches;
    sideways = -sideways;
  }
  if (!m_ctrl) {
    m_input.scroll(m_pointer, {sideways, notches});
    return;
  }
  if (!m_pinch.active) {
    // The centre is fixed at the first notch, so moving the mouse during the pinch does not drag
    // it along.
    m_pinch = Pinch{};
    m_pinch.active = true;
    m_pinch.center = m_pointer;
    m_pinch.distance = kPinchStartDistance;
    m_pinch.target = kPinchStartDistance;
    const Vec2 half{kPinchStartDistance * 0.5f, 0.0f};
    m_input.pointerDown(kPinchFingerA, m_pinch.center - half);
    m_input.pointerDown(kPinchFingerB, m_pinch.center + half);
  }
  // Only the target changes here, so several notches between two frames add up to one move. Two
  // notches away from the user give 200 * 1.1 * 1.1 = 242 pixels, and one back gives 220.
  m_pinch.target *= std::pow(kPinchStep, notches);
  m_pinch.lastWheel = now;
}

void WindowInput::updateTextInputRect() {
  InputField* field = InputField::focused(m_scene);
  TextView* view = field ? field->textView.get() : nullptr;
  if (!view) return;
  // Screen-image pixels (origin bottom-left) to window points (origin top-left), through the image's place.
  float left = 0, right = 0, top = 0, bottom = 0;
  bool first = true;
  // Takes the smallest upright box around all the corners, so a rotated or mirrored view still
  // gives a valid rect. With a 1080 x 1920 image filling a window of 540 x 960 points, the corner
  // (200, 1820) lands at (100, 50).
  for (const Vec2& corner : view->node().worldCorners()) {
    const float x = (corner.x + m_imageRect.x) * m_windowPoints.x / m_drawablePixels.x;
    const float y = (m_imageRect.y + m_imageRect.height - corner.y) * m_windowPoints.y / m_drawablePixels.y;
    left = first ? x : std::min(left, x);
    right = first ? x : std::max(right, x);
    top = first ? y : std::min(top, y);
    bottom = first ? y : std::max(bottom, y);
    first = false;
  }
  const SDL_Rect rect{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                      static_cast<int>(std::ceil(right - left)), static_cast<int>(std::ceil(bottom - top))};
  if (rect.x == m_textInputRect.x && rect.y == m_textInputRect.y && rect.w == m_textInputRect.w &&
      rect.h == m_textInputRect.h) {
    return;
  }
  m_textInputRect = rect;
  sdl().SetTextInputRect(&m_textInputRect);
}

void WindowInput::beginFrame(double now) {
  updateTextInputRect();
  if (!m_pinch.active) return;
  if (!m_pinch.downDelivered) {
    // The touches went down in events queued for the frame about to run; they move from the next one on.
    m_pinch.downDelivered = true;
    return;
  }
  // A move and the lift come in different frames, so that the last move is seen while both touches are down.
  if (m_pinch.target != m_pinch.distance) {
    // movePinch() stores the target as the distance, so the two compare equal in the next frame
    // unless the wheel turned again.
    movePinch(m_pinch.target);
    return;
  }
  // Reached only when no move is pending. With the last notch at 10.0 s, a frame at 10.25 keeps
  // the touches down and one at 10.35 lifts them.
  if (m_pinch.released || now - m_pinch.lastWheel > kPinchIdleSeconds) endPinch();
}

void WindowInput::movePinch(float distance) {
  m_pinch.distance = distance;
  const Vec2 half{distance * 0.5f, 0.0f};
  m_input.pointerMove(kPinchFingerA, m_pinch.center - half);
  m_input.pointerMove(kPinchFingerB, m_pinch.center + half);
}

// Lifts the touches where they last were, so a target not yet moved to is dropped. Does nothing
// without a pinch, which lets the focus-loss code call it unconditionally.
void WindowInput::endPinch() {
  if (!m_pinch.active) return;
  const Vec2 half{m_pinch.distance * 0.5f, 0.0f};
  m_input.pointerUp(kPinchFingerA, m_pinch.center - half);
  m_input.pointerUp(kPinchFingerB, m_pinch.center + half);
  m_pinch = Pinch{};
}

namespace {

// Each KMOD mask covers the left and the right key. Lock states are left out, so with Num Lock on
// a plain key still counts as unmodified and reaches the focused field.
unsigned modifiersOf(Uint16 mod) {
  unsigned out = kNoModifier;
  if ((mod & KMOD_CTRL) != 0) out |= kCtrlModifier;
  if ((mod & KMOD_SHIFT) != 0) out |= kShiftModifier;
  if ((mod & KMOD_ALT) != 0) out |= kAltModifier;
  return out;
}

// An empty result sends key() on to its test for letters and digits.
std::optional<Key> keyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_ESCAPE:
      return Key::Escape;
    default:
      return std::nullopt;
  }
}

}  // namespace

void WindowInput::key(const SDL_KeyboardEvent& key) {
  const SDL_Keycode code = key.keysym.sym;
  // Held modifiers as SDL reports them after this event (a drag reads Alt while it runs).
  Uint16 held = key.keysym.mod;
  const bool down = key.type == SDL_KEYDOWN;
  if (code == SDLK_LALT || code == SDLK_RALT) held = down ? (held | KMOD_ALT) : (held & ~KMOD_ALT);
  if (code == SDLK_LSHIFT || code == SDLK_RSHIFT) held = down ? (held | KMOD_SHIFT) : (held & ~KMOD_SHIFT);
  if (code == SDLK_LCTRL || code == SDLK_RCTRL) held = down ? (held | KMOD_CTRL) : (held & ~KMOD_CTRL);
  m_input.setHeldModifiers(modifiersOf(held));
  if (code == SDLK_LCTRL || code == SDLK_RCTRL) {
    m_ctrl = down;
    // Letting go of Ctrl lifts the pinch's fingers (in a coming frame, after their last move).
    if (!m_ctrl && m_pinch.active) m_pinch.released = true;
    return;
  }
  // Auto-repeat arrives as further key-down events and is not filtered, so each repeat acts as a
  // new press.
  if (!down) return;
  const unsigned mods = modifiersOf(key.keysym.mod);
  std::optional<KeyPress> press;
  if (const std::optional<Key> named = keyOf(code)) {
    press = KeyPress(*named, mods);
  } else if ((code >= SDLK_a && code <= SDLK_z) || (code >= SDLK_0 && code <= SDLK_9)) {
    // Letters typed alone are text; only a chord with Ctrl or Alt is a key press.
    if ((mods & (kCtrlModifier | kAltModifier)) == 0) return;
    // SDL's codes for these keys equal their ASCII characters, so the cast loses nothing.
    // shortcutOf() must run before the field is asked, since the checks below look for Paste, Undo
    // and Redo.
    press = shortcutOf(KeyPress(Key::Letter, mods, static_cast<char>(code)));
  } else {
    return;
  }
  InputField* field = InputField::focused(m_scene);
  if (field) {
    // The focused field pastes the clipboard's text and keeps undo to itself (it has no undo of its own).
    if (press->key == Key::Paste) {
      if (sdl().HasClipboardText()) {
        if (char* text = sdl().GetClipboardText()) {
          field->insertText(text);
          // SDL allocated this copy, so it has to be released with SDL's own free.
          sdl().free(text);
        }
      }
      return;
    }
    if (press->key == Key::Undo || press->key == Key::Redo) return;
    // The field edits with its plain keys; a key it does not take is the screens' (a shortcut).
    if (press->modifiers == kNoModifier && field->pressKey(press->key)) return;
  }
  m_input.keyDown(*press);
}

}  // namespace letrova
