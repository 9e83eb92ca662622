/*
 * Turns a tap on a canvas layer into a selection through LayerSelection; taps on other nodes do
 * nothing.
 */
#include "gestures/OnPointerClickEvents.h"

#include "hub/HubPart.h"
#include "canvas/LayerSelection.h"
#include "canvas/objectEdit.h"
#include "gestures/DragNMove.h"
#include "platform/scene/Node.h"

namespace letrova {

void OnPointerClickEvents::onPointerClick(const PointerEvent& /*event*/) {
  if (!isWatermark) return;
  LayerSelection* selection = hubPart<LayerSelection>(scene());
  if (!selection) return;
  const DragNMove* handler = dragNMove.get();
  const objectEdit* edit = handler ? handler->node().getComponent<objectEdit>() : nullptr;
  // A layer without a drag handler or objectEdit counts as having no text.
  const bool noText = !edit || edit->editText.empty();
  // The position is read at the tap, so it stays right after layers are reordered.
  selection->resetBoxLayer(node().siblingIndex(), noText, noText, false);
}

void OnPointerClickEvents::bind(ClassBuilder<OnPointerClickEvents>& b) {
  b.field("dragNMove", &OnPointerClickEvents::dragNMove).field("isWatermark", &OnPointerClickEvents::isWatermark);
}

}  // namespace letrova
