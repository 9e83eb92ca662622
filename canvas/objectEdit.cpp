/*
 * Keeps a canvas layer and its row in the layer list showing the same thing: edited text, lock and
 * visibility changes on the layer's node are passed on to the row's TextElementLayer. setText has
 * to come first, because it stores the row that the later calls look up through targetScrolObct.
 * Selection, the text popup and the undo history are reached through hub parts looked up at each
 * call, and a part that is not found is passed over.
 */
#include "canvas/objectEdit.h"

#include "canvas/FitToText.h"
#include "canvas/LayerOperations.h"
#include "canvas/LayerSelection.h"
#include "canvas/TextElementLayer.h"
#include "canvas/UndoHistory.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace letrova {

void objectEdit::setText(const std::string& text, UiRoot* c, Node* obj, int /*index*/, gfx::TexturePtr texture) {
  for (const Ref<TextView>& view : editTextForMask) {
    if (view) view->setText(text);
  }
  if (rawImg && texture) rawImg->setTexture(std::move(texture));
  targetScrolObct = obj;
  canvas = c;
  // A layer without text views, such as an image layer, ends here: its picture, row and UI root
  // are stored, but it is neither fitted nor selected.
  if (editText.empty()) return;
  for (const Ref<TextView>& view : editText) {
    if (view) view->setText(text);
  }
  if (auto* fit = node().getComponent<FitToText>()) fit->fitNow();
  if (auto* selection = hubPart<LayerSelection>(scene())) selection->selectLayer(node());
}

// The layer's own editText views are not written here; only the row's text is, before the layer is
// fitted again.
void objectEdit::textEdited(const std::string& text) {
  if (Node* row = targetScrolObct.get()) {
    if (auto* element = row->getComponent<TextElementLayer>(); element && element->editText) {
      element->editText->setText(text);
    }
  }
  if (auto* fit = node().getComponent<FitToText>()) fit->fitNow();
}

void objectEdit::closeBtn() {
  // Deselecting comes before the two destroy calls, so the selection lets go of the layer first;
  // the undo step is recorded last, when the removal has been asked for.
  if (auto* selection = hubPart<LayerSelection>(scene())) selection->deselectAll();
  if (Node* row = targetScrolObct.get()) destroy(*row);
  destroy(node());
  // Delete takes this way too, with no gesture to end the step.
  if (auto* history = hubPart<UndoHistory>(scene())) history->recordEditStep();
}

void objectEdit::setLocked(bool locked) {
  // Setting the state it already has marks no drawing change and leaves the row alone.
  if (isLocked == locked) return;
  isLocked = locked;
  // A field nothing draws counts no change by itself; the undo history compares the layers whose state moved.
  node().markDrawingChanged();
  if (Node* row = targetScrolObct.get())
    if (auto* element = row->getComponent<TextElementLayer>()) element->showLayerState();
}

bool objectEdit::isHidden() const { return !node().activeSelf(); }

bool objectEdit::isTextLayer(const Node& layer) {
  // False both for a node without this component and for a layer whose editText is empty.
  const objectEdit* edit = layer.getComponent<objectEdit>();
  return edit && !edit->editText.empty();
}

void objectEdit::setHidden(bool hidden) {
  if (isHidden() == hidden) return;
  // The node's active flag is the only record of the hidden state, so it must change before the
  // row is told to show it.
  node().setActive(!hidden);
  if (Node* row = targetScrolObct.get())
    if (auto* element = row->getComponent<TextElementLayer>()) element->showLayerState();
}

void objectEdit::editTextBtn() {
  if (auto* layers = hubPart<LayerOperations>(scene())) layers->editText();
}

void objectEdit::rotateButton() {
  if (auto* layers = hubPart<LayerOperations>(scene())) layers->editText();
}

void objectEdit::bind(ClassBuilder<objectEdit>& b) {
  b.field("editText", &objectEdit::editText);
  b.field("editTextForMask", &objectEdit::editTextForMask);
  b.field("shadowMasks", &objectEdit::shadowMasks);
  b.field("maskingImg", &objectEdit::maskingImg);
  b.field("rawImg", &objectEdit::rawImg);
  b.field("targetScrolObct", &objectEdit::targetScrolObct);
  b.field("canvas", &objectEdit::canvas);
  b.field("verticalLayout", &objectEdit::verticalLayout);
  b.field("isLocked", &objectEdit::isLocked);
  b.operation("closeBtn", &objectEdit::closeBtn);
  b.operation("editTextBtn", &objectEdit::editTextBtn);
  b.operation("rotateButton", &objectEdit::rotateButton);
  b.operation("toggleLock", &objectEdit::toggleLock);
  b.operation("toggleHidden", &objectEdit::toggleHidden);
  b.operation("setLocked", &objectEdit::setLocked, {"locked"});
  b.operation("setHidden", &objectEdit::setHidden, {"hidden"});
}

}  // namespace letrova
