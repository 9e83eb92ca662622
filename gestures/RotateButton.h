#pragma once

// The rotate handle of a layer: dragging it turns the layer about its own axis perpendicular to the canvas by
// rotationSpeed degrees per pixel of horizontal movement, counterclockwise on the screen for a drag to the right.
// While the handle is dragged, DragNMove::isRotate is set, so no layer moves with the same drag.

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
  void dragHandle(Node& layer, const PointerEvent& event) override;
};

}  // namespace letrova
