/*
 * Decides which layer shows its handles and tells the rest of the editor about it. deselectAll,
 * selectLayer and selectAsTapped all end in resetBoxLayer, which walks the canvas children from
 * index 1 (child 0 is the base node), releases the other layers and shows the one at the index.
 * takeSelection copies that layer's views into the controller, where LayerOperations reads them
 * for the text popup. Deselecting hides handles but leaves those controller fields set, so
 * shownSelection checks the handles as well. Rows dropped in the layer list are turned into canvas
 * indices here too.
 */
#include "canvas/LayerSelection.h"

#include "canvas/LayerHandles.h"
#include "canvas/PickerBinding.h"
#include "canvas/TextElementLayer.h"
#include "canvas/objectEdit.h"
#include "platform/controls/ReorderableList.h"
#include "platform/controls/Toggle.h"
#include "platform/controls/ToggleGroup.h"  // Toggle.h uses it inline
#include "platform/scene/Node.h"
#include "platform/scene/SceneError.h"
#include "platform/views/TextView.h"

namespace letrova {

void LayerSelection::onCreated() {
  layerCreator& editor = hub();
  if (!editor.textElementInScrollerParent) return;
  // The layer list's own reorderable list, or the one on a node above it whose content it is.
  if (auto* list = editor.textElementInScrollerParent->getComponentInParent<ReorderableList>()) {
    list->onElementDropped.subscribe(editor, [this](const ListDrop& drop) { ElementDropped(drop); });
  }
}

// The handles on the canvas and the mark on the list row change together, so the two cannot
// disagree about the selection. A layer without a row or handles just skips that half.
void LayerSelection::showLayer(Node& layer, bool shown) {
  if (auto* handles = layer.getComponent<LayerHandles>()) handles->showHandles(shown);
  const auto* edit = layer.getComponent<objectEdit>();
  if (Node* row = edit ? edit->targetScrolObct.get() : nullptr)
    if (auto* entry = row->getComponent<TextElementLayer>()) entry->markSelected(shown);
}

void LayerSelection::bindPickers(const objectEdit& layer, bool bind) {
  for (const Ref<TextView>& view : layer.editText) {
    if (!view) continue;
    if (auto* binding = view->node().getComponent<PickerBinding>()) {
      if (bind) {
        binding->setPicker();
      } else {
        binding->setNullPicker();
      }
    }
  }
}

void LayerSelection::takeSelection(objectEdit& layer) {
  layerCreator& editor = hub();
  // These are copies of the lists: views added to the layer later are not seen until the layer is
  // taken again.
  editor.selectedText = layer.editText;
  editor.maskSelectedText = layer.editTextForMask;
  editor.selectedObjectEdit = &layer;
}

void LayerSelection::releaseLayer(Node& layer) {
  showLayer(layer, false);
  if (auto* edit = layer.getComponent<objectEdit>()) bindPickers(*edit, false);
}

void LayerSelection::deselectAll() { resetBoxLayer(0, true, false, false); }

void LayerSelection::selectLayer(const Node& layer) { resetBoxLayer(layer.siblingIndex(), false, false, false); }

void LayerSelection::selectAsTapped(const Node& layer) {
  const auto* edit = layer.getComponent<objectEdit>();
  // A layer without text views takes the branch that hides the tool bar but still makes it the
  // controller's selection. selectLayer would show its handles and leave the previous
  // selectedObjectEdit in place.
  const bool noText = !edit || edit->editText.empty();
  resetBoxLayer(layer.siblingIndex(), noText, noText, false);
}

// The flags choose one of three modes: isFalse without isActive deselects all; both together
// select the layer at index and hide the tool bar; isFalse off selects it, closes the editing
// panels and shows the tool bar, whatever isActive says. isPopupEnable leaves the tool bar as it
// is. In the selecting modes an index that matches no layer, such as 0, releases them all.
void LayerSelection::resetBoxLayer(int index, bool isFalse, bool isActive, bool isPopupEnable) {
  layerCreator& editor = hub();
  if (!editor.videoArea) throw SceneError("layerCreator.resetBoxLayer: 'videoArea' is not set");
  std::vector<Node*> layers = editor.videoArea->children();
  // Every child after the base node is a layer; deselecting and selecting with panels need each one's objectEdit,
  // so a stray node is reported before anything changes.
  if (!(isFalse && isActive)) {
    for (std::size_t p = 1; p < layers.size(); ++p) {
      if (!layers[p]->getComponent<objectEdit>()) {
        throw SceneError("layerCreator.resetBoxLayer: layer '" + layers[p]->path() + "' has no objectEdit");
      }
    }
  }
  const auto setToolBar = [&editor](bool on) {
    if (editor.bottomButtons) editor.bottomButtons->setActive(on);
  };

  if (isFalse && !isActive) {
    for (std::size_t p = 1; p < layers.size(); ++p) releaseLayer(*layers[p]);
    if (!isPopupEnable) setToolBar(false);
    return;
  }

  if (isFalse) {
    for (std::size_t p = 1; p < layers.size(); ++p) {
      objectEdit* edit = layers[p]->getComponent<objectEdit>();
      // The check above is skipped in this mode, so a child without an objectEdit can turn up here
      // and is passed over.
      if (!edit) continue;
      if (static_cast<int>(p) == index) {
        editor.shadowMasks = edit->shadowMasks;
        showLayer(*layers[p], true);
        takeSelection(*edit);
        bindPickers(*edit, true);
      } else {
        releaseLayer(*layers[p]);
      }
    }
    if (!isPopupEnable) setToolBar(false);
    return;
  }

  for (std::size_t p = 1; p < layers.size(); ++p) {
    // Dereferenced without a test because the check above has thrown for any layer lacking an
    // objectEdit.
    objectEdit& edit = *layers[p]->getComponent<objectEdit>();
    if (static_cast<int>(p) != index) {
      releaseLayer(*layers[p]);
      continue;
    }
    for (const NodeRef& panel : editor.editingPanels()) {
      if (panel) panel->setActive(false);
    }
    editor.shadowMasks = edit.shadowMasks;
    showLayer(*layers[p], true);
    // A layer without text shows its handles here, but the pickers and the controller's selection
    // fields are left alone.
    if (!edit.editText.empty()) {
      bindPickers(edit, true);
      takeSelection(edit);
    }
    if (!isPopupEnable) setToolBar(true);
  }
}

objectEdit* LayerSelection::shownSelection() const {
  objectEdit* selected = hub().selectedObjectEdit.get();
  if (!selected || selected->destroyRequested()) return nullptr;
  // The remembered layer counts only while its handles show, since deselectAll does not clear
  // selectedObjectEdit. One already marked for destruction is refused above, as it may still be
  // there until the frame ends.
  const auto* handles = selected->node().getComponent<LayerHandles>();
  return handles && handles->handlesShown() ? selected : nullptr;
}

void LayerSelection::clickOnLayerSelectionToggle() {
  if (hub().layerToggle && hub().layerToggle->isOn()) deselectAll();
}

void LayerSelection::setClickTag(const std::string& newTag) { layerCreator::context(scene()).clickedButton = newTag; }

void LayerSelection::ElementDropped(const ListDrop& droppedStruct) {
  Node* row = droppedStruct.DroppedObject.get();
  if (!row) return;
  const int layers = hub().videoArea ? hub().videoArea->childCount() - 1 : 0;
  // Rows run from the top layer down and canvas children from the bottom up, so the index is
  // mirrored. With a base node and three layers, a row dropped at 0 gives index 3, the topmost,
  // and one dropped at 2 gives index 1, just above the base.
  if (auto* element = row->getComponent<TextElementLayer>()) element->changeIndex(layers - droppedStruct.ToIndex);
}

Ref<objectEdit> LayerSelection::selectedObjectEdit() const { return hub().selectedObjectEdit; }

// Sets the reference alone: handles, pickers and the copied view lists stay as they were, so
// shownSelection returns this layer only if its handles already show.
void LayerSelection::setSelectedObjectEdit(Ref<objectEdit> layer) { hub().selectedObjectEdit = std::move(layer); }

void LayerSelection::bind(PartBuilder<layerCreator, LayerSelection>& b) {
  b.operation("resetBoxLayer", &LayerSelection::resetBoxLayer, {"index", "isFalse", "isActive", "isPopupEnable"})
      .operation("clickOnLayerSelectionToggle", &LayerSelection::clickOnLayerSelectionToggle)
      .operation("setClickTag", &LayerSelection::setClickTag, {"newTag"})
      .property("selectedObjectEdit", &LayerSelection::selectedObjectEdit, &LayerSelection::setSelectedObjectEdit);
}

}  // namespace letrova
