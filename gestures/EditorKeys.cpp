/*
 * Turns key presses on the editing screen into layer edits. A press enters onKeyDown, which deals
 * with Escape first, then stops while the text popup is open, then picks an action by key. The
 * actions keep no state between presses: each looks up the scene's layerCreator and the parts it
 * needs afresh, and returns false when the controller is missing. The returned bool says whether
 * the key was used.
 */
#include "gestures/EditorKeys.h"

#include "canvas/LayerCopies.h"
#include "canvas/LayerHandles.h"
#include "canvas/LayerOperations.h"
#include "canvas/LayerSelection.h"
#include "canvas/UndoHistory.h"
#include "hub/HubPart.h"
#include "hub/layerCreator.h"
#include "canvas/objectEdit.h"
#include "platform/controls/Toggle.h"
#include "platform/controls/ToggleGroup.h"  // Toggle.h uses it inline
#include "platform/scene/Node.h"

namespace letrova {

bool EditorKeys::onKeyDown(const KeyPress& key) {
  // Escape has to come before the popup check: the popup is the first thing it closes, and after
  // the check it could never reach it.
  if (key.key == Key::Escape) return closeTopmost();
  if (popupOpen()) return false;
  const float nudge = key.shiftHeld() ? kShiftNudge : kNudge;
  switch (key.key) {
    case Key::Delete:
      return deleteSelectedLayer();
    case Key::Left:
      return nudgeSelected(-nudge, 0.0f);
    case Key::Right:
      return nudgeSelected(nudge, 0.0f);
    case Key::Up:
      return nudgeSelected(0.0f, nudge);  // the canvas is y-up
    case Key::Down:
      return nudgeSelected(0.0f, -nudge);
    case Key::Tab:
      return selectNextLayer(key.shiftHeld() ? -1 : 1);
    case Key::Duplicate:
      if (auto* copies = hubPart<LayerCopies>(scene())) return copies->duplicateLayer();
      return false;
    case Key::Copy:
      if (auto* copies = hubPart<LayerCopies>(scene())) return copies->copySelected();
      return false;
    case Key::Paste:
      if (auto* copies = hubPart<LayerCopies>(scene())) return copies->pasteLayer();
      return false;
    default:
      return false;
  }
}

bool EditorKeys::popupOpen() const {
  layerCreator* editor = layerCreator::_instance(scene());
  // With no controller, or no popup set, the popup counts as closed and the shortcuts go on
  // working.
  return editor && editor->editPopup && editor->editPopup->activeInHierarchy();
}

bool EditorKeys::deleteSelectedLayer() {
  auto* selection = hubPart<LayerSelection>(scene());
  objectEdit* selected = selection ? selection->shownSelection() : nullptr;
  if (!selected) return false;
  selected->closeBtn();
  return true;
}

bool EditorKeys::nudgeSelected(float dx, float dy) {
  auto* selection = hubPart<LayerSelection>(scene());
  objectEdit* selected = selection ? selection->shownSelection() : nullptr;
  // Refused before anything moves, so a nudge of a locked layer leaves no undo step behind.
  if (!selected || selected->isLocked) return false;
  Node& layer = selected->node();
  layer.setAnchoredPosition(layer.anchoredPosition() + Vec2{dx, dy});
  // A key ends no gesture: the step is made here.
  if (auto* history = hubPart<UndoHistory>(scene())) history->recordEditStep();
  return true;
}

bool EditorKeys::selectNextLayer(int step) {
  layerCreator* editor = layerCreator::_instance(scene());
  auto* selection = hubPart<LayerSelection>(scene());
  if (!editor || !selection || !editor->videoArea) return false;
  const std::vector<Node*> children = editor->videoArea->children();
  // Positions below run from 0 to count - 1 without the base node, so position at stands for child
  // at + 1.
  const int count = static_cast<int>(children.size()) - 1;  // child 0 is the base node
  if (count < 1) return false;
  const objectEdit* selected = selection->shownSelection();
  // From the selected layer's place, or from just outside the list so that the first step lands on an end.
  int at = selected ? selected->node().siblingIndex() - 1 : (step > 0 ? -1 : count);
  // At most one full round, so the loop ends even when every layer is locked or hidden.
  for (int tried = 0; tried < count; ++tried) {
    // The remainder of a negative number is negative in C++, hence the second + count. With 4
    // layers, at 0 and step -1: -1 % 4 is -1, plus 4 is 3, the top layer.
    at = ((at + step) % count + count) % count;
    Node& layer = *children[static_cast<std::size_t>(at + 1)];
    const auto* edit = layer.getComponent<objectEdit>();
    if (!edit || edit->isLocked || edit->isHidden() || layer.destroyRequested()) continue;
    // The selected layer comes up last, after all the others were passed over, so it stays
    // selected and the key still counts as used.
    if (edit == selected) return true;
    selection->selectAsTapped(layer);
    return true;
  }
  return false;
}

bool EditorKeys::closeTopmost() {
  layerCreator* editor = layerCreator::_instance(scene());
  if (!editor) return false;
  // Each of the first two checks returns once it has closed something, so one press closes one
  // level.
  if (Node* popup = editor->editPopup.get(); popup && popup->activeSelf()) {
    // As the popup's Cancel: what was typed is dropped and the edit ends.
    editor->part<LayerOperations>().editTextCancelBtnClick();
    return true;
  }
  if (Toggle* layers = editor->layerToggle.get(); layers && layers->isOn()) {
    layers->setIsOn(false);
    return true;
  }
  // The panels form a single level: one press closes every active one, and the key passes on if
  // there was none.
  bool closed = false;
  for (const NodeRef& panel : editor->editingPanels()) {
    if (panel && panel->activeSelf()) {
      panel->setActive(false);
      closed = true;
    }
  }
  return closed;
}

void EditorKeys::bind(ClassBuilder<EditorKeys>& /*b*/) {}

}  // namespace letrova
