/*
 * Duplicates, keeps and pastes the selected layer together with its row in the layer list.
 * duplicateLayer copies the live nodes at once, while copySelected clones them into a hidden
 * holder made by onCreated and pasteLayer copies from there, so pasting still works after the
 * source has changed or gone. Both ways of adding a layer go through LayerOperations::copyLayer
 * and end in finish, which selects the new layer before it records the undo step.
 */
#include "canvas/LayerCopies.h"

#include "canvas/LayerOperations.h"
#include "canvas/LayerSelection.h"
#include "canvas/UndoHistory.h"
#include "canvas/objectEdit.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace letrova {

void LayerCopies::onCreated() {
  // Hidden, so the kept copy is neither drawn nor run.
  Node& holder = hub().node().createChild("LayerClipboard");
  holder.setActive(false);
  m_clipboard = &holder;
}

void LayerCopies::placeRowBeside(Node& layer, const Node* original) {
  const auto* edit = layer.getComponent<objectEdit>();
  Node* row = edit ? edit->targetScrolObct.get() : nullptr;
  if (!row) return;
  // copyLayer appends the new row last, so taking the original's index pushes the original down:
  // with the original at 1 and the copy at 3, the copy lands at 1 and the original at 2. Nothing
  // moves when either row is missing or the two lie under different parents.
  const auto* originalEdit = original ? original->getComponent<objectEdit>() : nullptr;
  const Node* originalRow = originalEdit ? originalEdit->targetScrolObct.get() : nullptr;
  // The rows run from the top layer down: the copy's row goes just before the original's.
  if (originalRow && originalRow->parent() == row->parent()) row->setSiblingIndex(originalRow->siblingIndex());
}

void LayerCopies::finish(Node& copy) {
  if (auto* edit = copy.getComponent<objectEdit>()) edit->setLocked(false);
  if (auto* selection = hubPart<LayerSelection>(scene())) selection->selectAsTapped(copy);
  if (auto* history = hubPart<UndoHistory>(scene())) history->recordEditStep();
}

bool LayerCopies::duplicateLayer() {
  LayerSelection* selection = hubPart<LayerSelection>(scene());
  objectEdit* selected = selection ? selection->shownSelection() : nullptr;
  if (!selected) return false;
  Node& original = selected->node();
  Node& copy = hub().part<LayerOperations>().copyLayer(original, selected->targetScrolObct.get());
  // The copy was appended as the last child, so the original's index has not shifted, and one more
  // than it draws the copy directly over the original.
  copy.setSiblingIndex(original.siblingIndex() + 1);
  copy.setAnchoredPosition(original.anchoredPosition() + kOffset);
  placeRowBeside(copy, &original);
  finish(copy);
  return true;
}

bool LayerCopies::copySelected() {
  LayerSelection* selection = hubPart<LayerSelection>(scene());
  objectEdit* selected = selection ? selection->shownSelection() : nullptr;
  if (!selected || !m_clipboard) return false;
  // The earlier copy goes at the end of the frame; the new one is a node of its own from now on.
  if (Node* old = m_kept.get()) destroy(*old);
  Node& kept = m_clipboard->createChild("Copy");
  clone(selected->node(), kept);
  if (const Node* row = selected->targetScrolObct.get())
    clone(*row, kept);
  else
    kept.createChild("NoRow");
  // Set only once both children exist: if a clone throws, m_kept does not name the half-made copy.
  m_kept = &kept;
  m_copiedFrom = &selected->node();
  return true;
}

bool LayerCopies::hasCopy() const { return m_kept && !m_kept->destroyRequested() && m_kept->childCount() == 2; }

bool LayerCopies::pasteLayer() {
  if (!hasCopy()) return false;
  layerCreator& editor = hub();
  const Node& layerCopy = m_kept->child(0);
  const Node& rowCopy = m_kept->child(1);
  Node& copy = hub().part<LayerOperations>().copyLayer(layerCopy, rowCopy.name() != "NoRow" ? &rowCopy : nullptr);
  const Node* original = m_copiedFrom.get();
  // The offset counts from the place held in the kept copy, not from where the original stands
  // now. A layer copied at (100, 200) pastes at (140, 160) each time while the original is on the
  // canvas.
  if (original && !original->destroyRequested() && original->parent() == editor.videoArea.get())
    copy.setAnchoredPosition(layerCopy.anchoredPosition() + kOffset);
  // The top layer's row is the first.
  if (auto* edit = copy.getComponent<objectEdit>())
    if (Node* row = edit->targetScrolObct.get()) row->setSiblingIndex(0);
  finish(copy);
  return true;
}

void LayerCopies::bind(PartBuilder<layerCreator, LayerCopies>& b) {
  b.operation("duplicateLayer", &LayerCopies::duplicate)
      .operation("copyLayer", &LayerCopies::copy)
      .operation("pasteLayer", &LayerCopies::paste);
}

}  // namespace letrova
