/*
 * Declares a plain record of pointer positions and movements and six interfaces of one callback
 * each, so that a class takes on just the inputs it handles.
 */
#pragma once

// Temporary stand-in for the scene's pointer handler interfaces until they are merged; removed then.

#include "platform/scene/Geometry.h"

namespace letrova {

// Passed by const reference to every callback below, so a handler can read it but not change it
// through that reference.
struct PointerEvent {
  Vec2 position;
  Vec2 pressPosition;
  Vec2 delta;
  Vec2 scrollDelta;
};

class PointerDownHandler {
 public:
  // Virtual here and in the interfaces below, so that an implementer can be deleted through an
  // interface pointer.
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(const PointerEvent&) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void onPointerClick(const PointerEvent&) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void onBeginDrag(const PointerEvent&) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void onDrag(const PointerEvent&) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void onEndDrag(const PointerEvent&) = 0;
};
class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void onScroll(const PointerEvent&) = 0;
};

}  // namespace letrova
