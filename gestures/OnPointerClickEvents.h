#pragma once

// On a layer node: a tap selects the layer through the editor's resetBoxLayer(its position, e, e, false), e being
// whether the layer has no text views: a text layer with its panels and the bottom tool bar, an image layer
// quietly with the bottom tool bar hidden.

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/PointerHandlers.h"
#include "platform/scene/Ref.h"

namespace letrova {

class DragNMove;

class OnPointerClickEvents : public Component, public ClickHandler {
 public:
  // The layer's drag handler; its node's objectEdit tells a text layer from an image layer.
  Ref<DragNMove> dragNMove;
  // The node is a canvas layer: taps select it.
  bool isWatermark = false;

  static void bind(ClassBuilder<OnPointerClickEvents>& b);

 protected:
  void onPointerClick(const PointerEvent& event) override;
};

}  // namespace letrova
