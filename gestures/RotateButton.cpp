#include "gestures/RotateButton.h"

#include "gestures/DragNMove.h"
#include "gestures/Snapping.h"
#include "platform/scene/Node.h"

namespace letrova {

RotateButton::RotateButton() : HandleDrag(&DragNMove::HandleFlags::isRotate) {}

void RotateButton::beginHandleDrag(const PointerEvent& /*event*/) {
  if (const Node* layer = target.get()) m_unsnapped = layer->localEulerAngles().z;
}

void RotateButton::dragHandle(Node& layer, const PointerEvent& event) {
  step = event.delta.x * rotationSpeed;
  // The canvas is y-up, so a growing angle about z turns counterclockwise on the screen.
  m_unsnapped += step;
  Vec3 angles = layer.localEulerAngles();
  angles.z = snappingHeldOff(scene()) ? m_unsnapped : snapAngle(m_unsnapped);
  layer.setLocalEulerAngles(angles);
}

void RotateButton::bind(ClassBuilder<RotateButton>& b) {
  b.inherit<HandleDrag>();
  b.field("rotationSpeed", &RotateButton::rotationSpeed).field("step", &RotateButton::step);
}

}  // namespace letrova
