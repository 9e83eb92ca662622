/*
 * Routes a tap by isRecordingData: when set, it returns before the selection is reached, even
 * without a toggle; otherwise the scene's LayerSelection, if found, deselects.
 */
#include "canvas/MainAreaDetector.h"

#include "canvas/LayerSelection.h"

namespace letrova {

void MainAreaDetector::OnPointerClick(const PointerEvent& /*event*/) {
  if (isRecordingData) {
    if (Toggle* toggle = layerSelectionPopup.get()) toggle->setIsOn(false);
    return;
  }
  if (auto* selection = hubPart<LayerSelection>(scene())) selection->deselectAll();
}

void MainAreaDetector::bind(ClassBuilder<MainAreaDetector>& b) {
  b.field("layerSelectionPopup", &MainAreaDetector::layerSelectionPopup);
  b.field("isRecordingData", &MainAreaDetector::isRecordingData);
}

}  // namespace letrova
