#pragma once

// Routes pointer events to the components of the scene.
//
// Hit testing: the target is the topmost node under the pointer, "topmost" meaning drawn last (later siblings over
// earlier ones, children over their parent), among nodes that are active in hierarchy and have raycastTarget set,
// whose world rect (through the inverse of the world transform) contains the point. Component hooks (only while
// the component is shown): passesPointerThrough() removes a node's subtree from hit testing; clipsPointerToRect()
// limits its subtree to the node's own rect (masks, scroll views); blocksPointerEvents() lets the subtree catch
// the pointer but delivers nothing (a non-interactive group).
//
// Bubbling: each event goes to the nearest node, from the target up, with a shown component implementing its
// interface (PointerHandlers.h); every such component on that node receives it.
//
// Per pointer:
//   down    pointer-down to the target's handler; the click and drag receivers are chosen now
//   move    once the pointer is dragThreshold() pixels from the press: begin drag, and no click will follow;
//           then drag, with the movement since the previous drag event
//   up      pointer-up to the node that got pointer-down; then a click when there was no drag and the pointer is
//           still over the same click receiver; then end drag when dragging
//   cancel  pointer-up and end drag, no click
//   scroll  to the scroll handler under the position
// A receiver destroyed in the meantime is skipped. A handler that throws is logged; routing goes on.

#include <map>

#include "platform/scene/Input.h"
#include "platform/scene/PointerEvent.h"
#include "platform/scene/Ref.h"

namespace letrova {

class Node;
class Scene;

class PointerRouter {
 public:
  // Drag threshold in screen pixels unless set otherwise.
  static constexpr float kDefaultDragThreshold = 10.0f;

  explicit PointerRouter(Scene& scene) : m_scene(scene) {}

  float dragThreshold() const { return m_dragThreshold; }
  void setDragThreshold(float pixels) { m_dragThreshold = pixels; }

  // Routes one fed event (the App calls this in its input step).
  void route(const Input::Event& event);

  // The topmost hit-testable node under a screen point, or nullptr.
  Node* hitTest(Vec2 screen) const;
  // True when the node lies in a subtree whose shown component blocks pointer events.
  static bool isBlocked(const Node& node);
  // True while the pointer is down and dragging.
  bool isDragging(int pointerId) const;

 private:
  struct Pointer {
    Vec2 pressPosition;
    Vec2 lastPosition;
    Vec2 lastDragPosition;
    NodeRef hit;
    NodeRef downReceiver;
    NodeRef clickReceiver;
    NodeRef dragReceiver;
    bool dragging = false;
    bool clickPossible = true;
  };

  void down(const Input::Event& e);
  void move(Pointer& p, int id, Vec2 position);
  void release(int id, Vec2 position, bool cancelled);
  void scroll(const Input::Event& e);
  PointerEvent makeEvent(const Pointer& p, int id, Vec2 position, Node* hit) const;

  Scene& m_scene;
  float m_dragThreshold = kDefaultDragThreshold;
  std::map<int, Pointer> m_pointers;
};

}  // namespace letrova
