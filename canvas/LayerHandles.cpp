#include "canvas/LayerHandles.h"

namespace letrova {

void LayerHandles::showHandles(bool shown) {
  CanvasGroup* group = controlButtons.get();
  if (!group) return;
  group->setAlpha(shown ? 1.0f : 0.0f);
  group->setInteractable(shown);
  // Hidden handles let taps through to what lies below (another layer's handles, the canvas).
  group->setBlocksRaycasts(shown);
}

bool LayerHandles::handlesShown() const {
  const CanvasGroup* group = controlButtons.get();
  return group && group->interactable() && group->alpha() > 0.0f;
}

void LayerHandles::bind(ClassBuilder<LayerHandles>& b) { b.field("controlButtons", &LayerHandles::controlButtons); }

}  // namespace letrova
