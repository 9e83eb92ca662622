#pragma once

// The rotate handle of a layer: dragging it turns the layer about its own axis perpendicular to the canvas by
// rotationSpeed degrees per pixel of horizontal movement, counterclockwise on the screen for a drag to the right.
// While the handle is dragged, DragNMove::isRotate is set, so no layer moves with the same drag.

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/PointerHandlers.h"
#include "platform/scene/Ref.h"

namespace letrova {

class RotateButton : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
 public:
  // The layer node.
  NodeRef target;
  // Degrees per pixel of horizontal drag.
  float rotationSpeed = 0.5f;
  // The turn of the last drag event, in degrees.
  float step = 0.0f;

  static void bind(ClassBuilder<RotateButton>& b);

 protected:
  void onBeginDrag(const PointerEvent& event) override;
  void onDrag(const PointerEvent& event) override;
  void onEndDrag(const PointerEvent& event) override;
  // A handle hidden in the middle of its drag gets no end of it: the flag must not stay set for every layer.
  void onHidden() override;

 private:
  bool m_dragging = false;
};

}  // namespace letrova
