#include "text/StylePanelController.h"

#include "hub/layerCreator.h"
#include "canvas/objectEdit.h"
#include "platform/scene/Node.h"
#include "platform/views/TextView.h"
#include "text/ArcText.h"

namespace letrova {

namespace {

layerCreator* editor() { return layerCreator::_instance.get(); }

TextView* referenceView() {
  layerCreator* hub = editor();
  if (!hub || !hub->selectedObjectEdit || hub->selectedText.empty()) return nullptr;
  return hub->selectedText.front().get();
}

}  // namespace

void StylePanelController::setOutlineWidth(float width) {
  layerCreator* hub = editor();
  if (!hub || !hub->selectedObjectEdit) return;
  for (const Ref<TextView>& view : hub->selectedText) {
    if (view) view->setOutlineWidth(width);
  }
}

void StylePanelController::setOutlineColor(Color color) {
  layerCreator* hub = editor();
  if (!hub || !hub->selectedObjectEdit) return;
  for (const Ref<TextView>& view : hub->selectedText) {
    if (view) view->setOutlineColor(color);
  }
}

void StylePanelController::setArcAngle(float degrees) {
  layerCreator* hub = editor();
  if (!hub || !hub->selectedObjectEdit) return;
  for (const auto* list : {&hub->selectedText, &hub->maskSelectedText}) {
    for (const Ref<TextView>& view : *list) {
      if (!view) continue;
      for (ArcText* arc : view->node().getComponents<ArcText>()) arc->setArcAngle(degrees);
    }
  }
}

void StylePanelController::readBack() {
  layerCreator* hub = editor();
  m_readFor = hub ? hub->selectedObjectEdit : nullptr;
  TextView* reference = referenceView();
  if (!reference) return;
  if (Slider* slider = outlineWidthSlider.get()) slider->setValue(reference->outlineWidth());
  if (Slider* slider = arcAngleSlider.get()) {
    if (const ArcText* arc = reference->node().getComponent<ArcText>()) slider->setValue(arc->arcAngle());
  }
}

void StylePanelController::onFrame() {
  const layerCreator* hub = editor();
  if (hub && hub->selectedObjectEdit != m_readFor) readBack();
}

void StylePanelController::bind(ClassBuilder<StylePanelController>& b) {
  b.field("outlineWidthSlider", &StylePanelController::outlineWidthSlider);
  b.field("arcAngleSlider", &StylePanelController::arcAngleSlider);
  b.operation("setOutlineWidth", &StylePanelController::setOutlineWidth, {"width"});
  b.operation("setOutlineColor", &StylePanelController::setOutlineColor, {"color"});
  b.operation("setArcAngle", &StylePanelController::setArcAngle, {"degrees"});
  b.operation("readBack", &StylePanelController::readBack);
}

}  // namespace letrova
