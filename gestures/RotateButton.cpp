#include "gestures/RotateButton.h"

#include "gestures/DragNMove.h"
#include "platform/scene/Node.h"

namespace letrova {

void RotateButton::onBeginDrag(const PointerEvent& /*event*/) {
  DragNMove::isRotate = true;
  m_dragging = true;
}

void RotateButton::onDrag(const PointerEvent& event) {
  if (!DragNMove::isRotate) return;
  Node* layer = target.get();
  if (!layer) return;
  step = event.delta.x * rotationSpeed;
  // The canvas is y-up, so a growing angle about z turns counterclockwise on the screen.
  Vec3 angles = layer->localEulerAngles();
  angles.z += step;
  layer->setLocalEulerAngles(angles);
}

void RotateButton::onEndDrag(const PointerEvent& /*event*/) {
  DragNMove::isRotate = false;
  m_dragging = false;
}

void RotateButton::onHidden() {
  if (m_dragging) DragNMove::isRotate = false;
  m_dragging = false;
}

void RotateButton::bind(ClassBuilder<RotateButton>& b) {
  b.field("target", &RotateButton::target)
      .field("rotationSpeed", &RotateButton::rotationSpeed)
      .field("step", &RotateButton::step);
}

}  // namespace letrova
