#pragma once

// The resize handle of a layer: dragging it sideways resizes the layer's rect (not its scale), keeping its
// aspect. The size is the size at the start of the drag times |startPosition.x| x scalingFactor, where
// startPosition adds up the drag's movement in pixels from a start chosen so that the first drag event gives back
// the size at the start of the drag; from there each pixel to the right adds scalingFactor of it, each pixel to
// the left takes that away (and, past nothing, adds it again). The factor never goes below kMinFactor, so a layer
// cannot shrink to nothing and be lost. While the handle is dragged, DragNMove::isScaling is set, so no layer moves
// with the same drag.

#include "gestures/HandleDrag.h"
#include "platform/geometry/Geometry.h"
#include "platform/scene/ClassBuilder.h"

namespace letrova {

class ZoomButton : public HandleDrag {
 public:
  ZoomButton();

  // The smallest share of the start size a drag leaves.
  static constexpr float kMinFactor = 0.1f;

  // Share of the start size per pixel of horizontal drag.
  float scalingFactor = 0.01f;
  // The drag so far, from 1 / scalingFactor at the first drag event.
  Vec2 startPosition;
  // The target's size at the start of the drag.
  float width = 0.0f;
  float height = 0.0f;

  static void bind(ClassBuilder<ZoomButton>& b);

 protected:
  void beginHandleDrag(const PointerEvent& event) override;
  void dragHandle(Node& layer, const PointerEvent& event) override;
};

}  // namespace letrova
