#pragma once

// The drag handler on every layer node. For now it carries the layer's handle group (controlButtons, through
// LayerHandles), which the selection shows on the selected layer only; dragging, tap-to-select and pinching
// belong here as well.

#include "canvas/LayerHandles.h"
#include "platform/scene/ClassBuilder.h"

namespace letrova {

class DragNMove : public LayerHandles {
 public:
  static void bind(ClassBuilder<DragNMove>& b);
};

}  // namespace letrova
