#pragma once

// The rotate handle of a layer: dragging it turns the layer about its own axis perpendicular to the canvas by
// rotationSpeed degrees per pixel of horizontal movement, counterclockwise on the screen for a drag to the right.
// While the handle is dragged, DragNMove::isRotate is set, so no layer moves with the same drag. The turn snaps to
// multiples of kAngleStep degrees within kAngleWithin of them (Snapping.h), unless Alt is held.

#include "gestures/HandleDrag.h"
#include "platform/scene/ClassBuilder.h"

namespace letrova {

class RotateButton : public HandleDrag {
 public:
  RotateButton();

  // Degrees per pixel of horizontal drag.
  float rotationSpeed = 0.5f;
  // The turn of the last drag event, in degrees.
  float step = 0.0f;

  static void bind(ClassBuilder<RotateButton>& b);

 protected:
  void beginHandleDrag(const PointerEvent& event) override;
  void dragHandle(Node& layer, const PointerEvent& event) override;

 private:
  // The turn the drag alone gives, before snapping.
  float m_unsnapped = 0.0f;
};

}  // namespace letrova
