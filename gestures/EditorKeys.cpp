#include "gestures/EditorKeys.h"

#include "canvas/LayerHandles.h"
#include "hub/layerCreator.h"
#include "canvas/objectEdit.h"
#include "platform/controls/Toggle.h"
#include "platform/controls/ToggleGroup.h"  // Toggle.h uses it inline
#include "platform/scene/Node.h"

namespace letrova {

bool EditorKeys::onKeyDown(Key key) {
  switch (key) {
    case Key::Delete:
      return deleteSelectedLayer();
    case Key::Escape:
      return closeTopmost();
    default:
      return false;
  }
}

bool EditorKeys::deleteSelectedLayer() {
  layerCreator* editor = layerCreator::_instance(scene());
  if (!editor) return false;
  if (editor->editPopup && editor->editPopup->activeInHierarchy()) return false;
  objectEdit* selected = editor->selectedObjectEdit.get();
  if (!selected || selected->destroyRequested()) return false;
  // Deselecting keeps the selection fields; only a layer that shows its handles counts as selected.
  const auto* handles = selected->node().getComponent<LayerHandles>();
  if (!handles || !handles->handlesShown()) return false;
  selected->closeBtn();
  return true;
}

bool EditorKeys::closeTopmost() {
  layerCreator* editor = layerCreator::_instance(scene());
  if (!editor) return false;
  if (Node* popup = editor->editPopup.get(); popup && popup->activeSelf()) {
    popup->setActive(false);
    return true;
  }
  if (Toggle* layers = editor->layerToggle.get(); layers && layers->isOn()) {
    layers->setIsOn(false);
    return true;
  }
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
