/*
 * Moves a slider to the alpha of an image view, a text view or a drop shadow, and writes no alpha
 * back itself. In watermarkScene mode the text target is first refreshed from the editor's
 * selection, so a layer has to be selected before the slider is shown.
 */
#include "text/ColorController.h"

#include "hub/layerCreator.h"
#include "platform/scene/Node.h"
#include "platform/views/DropShadowEffect.h"

namespace letrova {

void ColorController::onShown() {
  Slider* slider = colorSlider.get();
  if (!watermarkScene) {
    if (slider && targetImg) slider->setValue(targetImg->color().a);
    return;
  }
  // Without an editor or a second selected view, targetTxt keeps its earlier value, and that view
  // is read.
  if (layerCreator* editor = layerCreator::_instance(scene())) {
    // Element 1 is the view whose opacity the sliders show; the text layer prototype always has it.
    if (editor->selectedText.size() > 1 && editor->selectedText[1]) targetTxt = editor->selectedText[1];
  }
  TextView* text = targetTxt.get();
  if (!slider || !text) return;
  if (isShadow) {
    if (auto* shadow = text->node().getComponent<DropShadowEffect>()) slider->setValue(shadow->color().a);
  } else {
    slider->setValue(text->color().a);
  }
}

void ColorController::bind(ClassBuilder<ColorController>& b) {
  b.field("targetImg", &ColorController::targetImg);
  b.field("targetTxt", &ColorController::targetTxt);
  b.field("colorSlider", &ColorController::colorSlider);
  b.field("watermarkScene", &ColorController::watermarkScene);
  b.field("isShadow", &ColorController::isShadow);
}

}  // namespace letrova
