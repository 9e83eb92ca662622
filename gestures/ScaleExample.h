#pragma once

// A handle that scales its own node during its first drag only: the node's scale is (|x|, |y|, 1) x scalingFactor,
// x and y being the drag's movement in pixels so far. Once that drag ends, later drags do nothing.

#include "platform/geometry/Geometry.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/PointerHandlers.h"

namespace letrova {

class ScaleExample : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
 public:
  float scalingFactor = 0.01f;
  // The drag's movement so far.
  Vec2 startPosition;
  // Set once the first drag ended.
  bool isObjectAlreadyScaled = false;

  static void bind(ClassBuilder<ScaleExample>& b);

 protected:
  void onBeginDrag(const PointerEvent& event) override;
  void onDrag(const PointerEvent& event) override;
  void onEndDrag(const PointerEvent& event) override;
};

}  // namespace letrova
