/*
 * Applies the style panel's outline and arc to the editor's selected text layer, and carries that
 * layer's values back into the sliders and buttons. The setters look the selection up on each
 * call, do nothing without a selected layer, and write to whole lists of views. Reading back goes
 * through referenceView, so one view stands for the layer. onFrame compares the selection with
 * m_readFor: the sliders are reread only when the layer changes, the buttons in each frame.
 */
#include "text/StylePanelController.h"

#include "hub/layerCreator.h"
#include "canvas/objectEdit.h"
#include "platform/scene/Node.h"
#include "platform/views/TextView.h"
#include "text/ArcText.h"
#include "text/LetterCase.h"
#include "text/Underline.h"

namespace letrova {

namespace {

// Gives nullptr without a hub, a selected layer or a text view, so callers check the result before
// using it.
TextView* referenceView(const Scene& scene) {
  layerCreator* hub = layerCreator::_instance(scene);
  if (!hub || !hub->selectedObjectEdit || hub->selectedText.empty()) return nullptr;
  return hub->selectedText.front().get();
}

}  // namespace

void StylePanelController::setOutlineWidth(float width) {
  layerCreator* hub = layerCreator::_instance(scene());
  if (!hub || !hub->selectedObjectEdit) return;
  for (const Ref<TextView>& view : hub->selectedText) {
    if (view) view->setOutlineWidth(width);
  }
}

void StylePanelController::setOutlineColor(Color color) {
  layerCreator* hub = layerCreator::_instance(scene());
  if (!hub || !hub->selectedObjectEdit) return;
  for (const Ref<TextView>& view : hub->selectedText) {
    if (view) view->setOutlineColor(color);
  }
}

void StylePanelController::setArcAngle(float degrees) {
  layerCreator* hub = layerCreator::_instance(scene());
  if (!hub || !hub->selectedObjectEdit) return;
  for (const auto* list : {&hub->selectedText, &hub->maskSelectedText}) {
    for (const Ref<TextView>& view : *list) {
      if (!view) continue;
      // A view without an ArcText is passed over, and one with several gets the same angle on
      // each.
      for (ArcText* arc : view->node().getComponents<ArcText>()) arc->setArcAngle(degrees);
    }
  }
}

void StylePanelController::readBack() {
  layerCreator* hub = layerCreator::_instance(scene());
  // Recorded before the early return below: otherwise a selected layer without text views would
  // differ from m_readFor in every frame and be read back again each time.
  m_readFor = hub ? hub->selectedObjectEdit : nullptr;
  TextView* reference = referenceView(scene());
  if (!reference) return;
  showLetterStyles();
  if (Slider* slider = outlineWidthSlider.get()) slider->setValue(reference->outlineWidth());
  if (Slider* slider = arcAngleSlider.get()) {
    // Without an ArcText on the reference view the slider stays where it was.
    if (const ArcText* arc = reference->node().getComponent<ArcText>()) slider->setValue(arc->arcAngle());
  }
}

void StylePanelController::showLetterStyles() {
  const TextView* reference = referenceView(scene());
  // With no reference view the style is 0, the text empty and the underline null, so all four
  // buttons take offColor.
  const int style = reference ? reference->fontStyle() : 0;
  const std::string text = reference ? reference->text() : std::string();
  const Underline* underline = reference ? reference->node().getComponent<Underline>() : nullptr;
  // Caps is on for a text in upper case that has letters (a case to switch).
  const bool caps = !text.empty() && upperCaseText(text) == text && lowerCaseText(text) != text;
  // The font style is a set of bits, 1 for bold and 2 for italic: a style of 3 lights both
  // buttons. For caps, "AB 1" counts as on, while "12" does not, since lower-casing leaves it
  // unchanged.
  const std::pair<Graphic*, bool> buttons[] = {{boldButton.get(), (style & 1) != 0},
                                               {italicButton.get(), (style & 2) != 0},
                                               {capsButton.get(), caps},
                                               {underlineButton.get(), underline && underline->isShown()}};
  for (const auto& [button, on] : buttons) {
    if (button) button->setColor(on ? onColor : offColor);
  }
}

void StylePanelController::onFrame() {
  const layerCreator* hub = layerCreator::_instance(scene());
  // Losing the selection counts as a change too: readBack then clears m_readFor and leaves the
  // sliders alone.
  if (hub && hub->selectedObjectEdit != m_readFor) readBack();
  // The buttons change the styles in the frames between: their state is read every frame (setting the same colour
  // changes nothing).
  showLetterStyles();
}

void StylePanelController::bind(ClassBuilder<StylePanelController>& b) {
  b.field("outlineWidthSlider", &StylePanelController::outlineWidthSlider);
  b.field("arcAngleSlider", &StylePanelController::arcAngleSlider);
  b.field("boldButton", &StylePanelController::boldButton);
  b.field("italicButton", &StylePanelController::italicButton);
  b.field("capsButton", &StylePanelController::capsButton);
  b.field("underlineButton", &StylePanelController::underlineButton);
  b.field("onColor", &StylePanelController::onColor);
  b.field("offColor", &StylePanelController::offColor);
  b.operation("setOutlineWidth", &StylePanelController::setOutlineWidth, {"width"});
  b.operation("setOutlineColor", &StylePanelController::setOutlineColor, {"color"});
  b.operation("setArcAngle", &StylePanelController::setArcAngle, {"degrees"});
  b.operation("readBack", &StylePanelController::readBack);
}

}  // namespace letrova
