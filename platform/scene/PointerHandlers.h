#pragma once

// Interfaces a component implements to receive touch events (class MyButton : public Component, public
// ClickHandler). An event goes to the topmost active node under the pointer whose raycastTarget is set, then
// bubbles to the nearest node at or above it that has a shown component implementing the interface; every shown
// component on that node implementing it receives the event. See PointerRouter.h for the rules.

#include "platform/scene/PointerEvent.h"

namespace letrova {

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  // The pointer went down over this node.
  virtual void onPointerDown(const PointerEvent& event) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  // The pointer that went down on this node (its pointer-down handler) was lifted or cancelled, wherever it is.
  virtual void onPointerUp(const PointerEvent& event) = 0;
};

class ClickHandler {
 public:
  virtual ~ClickHandler() = default;
  // The pointer went down and up over this node without a drag.
  virtual void onPointerClick(const PointerEvent& event) = 0;
};

class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  // The pointer that went down over this node moved past the drag threshold.
  virtual void onBeginDrag(const PointerEvent& event) = 0;
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  // The dragging pointer moved (event.delta).
  virtual void onDrag(const PointerEvent& event) = 0;
};

class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  // The dragging pointer was lifted or cancelled.
  virtual void onEndDrag(const PointerEvent& event) = 0;
};

class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  // The scroll wheel turned over this node (event.scrollDelta).
  virtual void onScroll(const PointerEvent& event) = 0;
};

}  // namespace letrova
