#include "gestures/ZoomButton.h"

#include <algorithm>
#include <cmath>

#include "gestures/DragNMove.h"
#include "platform/scene/Node.h"

namespace letrova {

ZoomButton::ZoomButton() : HandleDrag(&DragNMove::HandleFlags::isScaling) {}

void ZoomButton::beginHandleDrag(const PointerEvent& event) {
  if (Node* layer = target.get()) {
    const Vec2 size = layer->size();
    width = size.x;
    height = size.y;
  }
  // Starting at (1, 1) would make the first drag event shrink the target to about a hundredth. From the
  // reciprocal of the factor, less the movement the first drag event will report (the pointer's way to the drag
  // threshold, event.delta here), that event gives back the size the drag started with.
  const float start = scalingFactor != 0.0f ? 1.0f / std::abs(scalingFactor) : 1.0f;
  startPosition = Vec2{start, start} - event.delta;
}

void ZoomButton::dragHandle(Node& layer, const PointerEvent& event) {
  startPosition += event.delta;
  const float f = std::max(std::abs(startPosition.x) * std::abs(scalingFactor), kMinFactor);
  layer.setSize({f * width, f * height});
}

void ZoomButton::bind(ClassBuilder<ZoomButton>& b) {
  b.inherit<HandleDrag>();
  b.field("scalingFactor", &ZoomButton::scalingFactor)
      .field("startPosition", &ZoomButton::startPosition)
      .field("width", &ZoomButton::width)
      .field("height", &ZoomButton::height);
}

}  // namespace letrova
