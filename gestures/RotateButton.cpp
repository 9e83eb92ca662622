#include "gestures/RotateButton.h"

#include "gestures/DragNMove.h"
#include "platform/scene/Node.h"

namespace letrova {

RotateButton::RotateButton() : HandleDrag(&DragNMove::HandleFlags::isRotate) {}

void RotateButton::dragHandle(Node& layer, const PointerEvent& event) {
  step = event.delta.x * rotationSpeed;
  // The canvas is y-up, so a growing angle about z turns counterclockwise on the screen.
  Vec3 angles = layer.localEulerAngles();
  angles.z += step;
  layer.setLocalEulerAngles(angles);
}

void RotateButton::bind(ClassBuilder<RotateButton>& b) {
  b.inherit<HandleDrag>();
  b.field("rotationSpeed", &RotateButton::rotationSpeed).field("step", &RotateButton::step);
}

}  // namespace letrova
