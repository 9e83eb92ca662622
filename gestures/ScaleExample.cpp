/*
 * Adds up pointer movement during a drag and sets the node's scale from the total, until the end
 * of the first drag locks it.
 */
#include "gestures/ScaleExample.h"

#include <cmath>

#include "platform/scene/Node.h"

namespace letrova {

void ScaleExample::onBeginDrag(const PointerEvent& /*event*/) { startPosition = {}; }

void ScaleExample::onDrag(const PointerEvent& event) {
  if (isObjectAlreadyScaled) return;
  startPosition += event.delta;
  // The scale replaces the old one and ignores direction: a total of (150, -80) at factor 0.01
  // gives (1.5, 0.8, 0.01).
  node().setLocalScale(
      {std::abs(startPosition.x) * scalingFactor, std::abs(startPosition.y) * scalingFactor, scalingFactor});
}

void ScaleExample::onEndDrag(const PointerEvent& /*event*/) { isObjectAlreadyScaled = true; }

void ScaleExample::bind(ClassBuilder<ScaleExample>& b) {
  b.field("scalingFactor", &ScaleExample::scalingFactor)
      .field("startPosition", &ScaleExample::startPosition)
      .field("isObjectAlreadyScaled", &ScaleExample::isObjectAlreadyScaled);
}

}  // namespace letrova
