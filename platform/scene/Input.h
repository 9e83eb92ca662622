#pragma once

// Touch input. The window or the headless driver feeds pointer events at any time between frames; the App applies
// them at the start of the next frame (its input step), in order: first to the current touches, then to touch
// routing (PointerRouter).
//
// Coordinates are screen pixels with the origin at the BOTTOM-left, y up, like world space. A window that reports
// top-left coordinates converts them once with fromTopLeft().

#include <vector>

#include "platform/geometry/Geometry.h"
#include "platform/scene/Key.h"
#include "platform/scene/Touch.h"

namespace letrova {

class Input {
 public:
  // One fed event.
  struct Event {
    enum class Kind { Down, Move, Up, Cancel, Scroll, Key };
    Kind kind;
    int pointerId;
    Vec2 position;
    Vec2 scrollDelta;
    // Key events: the key pressed, with the modifiers held.
    KeyPress key;
  };

  // ---- Feeding (window, driver) ----

  // A finger (or mouse button, id 0) goes down.
  void pointerDown(int id, Vec2 position) { m_queue.push_back({Event::Kind::Down, id, position, {}, {}}); }
  void pointerDown(int id, float x, float y) { pointerDown(id, Vec2{x, y}); }
  // A pointer that is down moves.
  void pointerMove(int id, Vec2 position) { m_queue.push_back({Event::Kind::Move, id, position, {}, {}}); }
  void pointerMove(int id, float x, float y) { pointerMove(id, Vec2{x, y}); }
  // A pointer is lifted.
  void pointerUp(int id, Vec2 position) { m_queue.push_back({Event::Kind::Up, id, position, {}, {}}); }
  void pointerUp(int id, float x, float y) { pointerUp(id, Vec2{x, y}); }
  // The system takes a pointer away (no click follows).
  void pointerCancel(int id) { m_queue.push_back({Event::Kind::Cancel, id, {}, {}, {}}); }
  // The scroll wheel turns over a position.
  void scroll(Vec2 position, Vec2 delta) { m_queue.push_back({Event::Kind::Scroll, 0, position, delta, {}}); }
  void scroll(float x, float y, float delta) { scroll(Vec2{x, y}, Vec2{0, delta}); }
  // A key that no input field took was pressed (it goes to the key handlers, KeyHandler.h).
  void keyDown(const KeyPress& key) { m_queue.push_back({Event::Kind::Key, 0, {}, {}, key}); }
  // The modifier keys held down now (KeyModifier bits); the window keeps it current, the driver sets it around a
  // drag. Gestures read it while they run (a drag with Alt held does not snap).
  void setHeldModifiers(unsigned modifiers) { m_heldModifiers = modifiers; }
  unsigned heldModifiers() const { return m_heldModifiers; }

  // Bottom-left pixels from top-left window pixels.
  static Vec2 fromTopLeft(Vec2 topLeft, float screenHeight) { return {topLeft.x, screenHeight - topLeft.y}; }

  // True when no event waits for the next frame and no touch is down or ending: the next frame would see no input.
  bool idle() const { return m_queue.empty() && m_touches.empty(); }

  // ---- Reading, during a frame ----

  // The touches of this frame in the order they began (ended and cancelled ones stay for the frame they end in).
  const std::vector<Touch>& touches() const { return m_touches; }
  int touchCount() const { return static_cast<int>(m_touches.size()); }
  // The touch at index (0 <= index < touchCount()).
  const Touch& touch(int index) const { return m_touches.at(static_cast<std::size_t>(index)); }
  // The touch of a finger, or nullptr.
  const Touch* findTouch(int fingerId) const;

  // ---- The App's input step ----

  // Starts a frame: drops the touches that ended last frame, applies the queued events to the touches and hands
  // the events over for routing.
  std::vector<Event> beginFrame();

 private:
  Touch* mutableTouch(int fingerId);

  std::vector<Event> m_queue;
  std::vector<Touch> m_touches;
  unsigned m_heldModifiers = kNoModifier;
};

}  // namespace letrova
