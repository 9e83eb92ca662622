#include "canvas/UndoHistory.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "canvas/InPlaceRestore.h"
#include "canvas/LayerHandles.h"
#include "canvas/LayerOperations.h"
#include "canvas/LayerSelection.h"
#include "canvas/LayerStateText.h"
#include "canvas/TextElementLayer.h"
#include "canvas/objectEdit.h"
#include "platform/scene/Awaitables.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Input.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/views/CanvasGroup.h"
#include "platform/views/ImageView.h"

namespace letrova {

namespace {

std::string pictureText(const ImageView* view) {
  if (!view) return "none";
  const gfx::Texture* texture = view->texture().get();
  return view->color().toHex() + " " + (texture ? texture->name() : std::string()) + " " +
         std::to_string(reinterpret_cast<std::uintptr_t>(texture));
}

// Hidden at once, so that the frame of the undo no longer draws it; destroyed at the end of the frame.
void removeNow(Node& node) {
  node.setActive(false);
  destroy(node);
}

}  // namespace

bool UndoHistory::Keys::operator==(const Keys& other) const {
  return background == other.background && frame == other.frame && layers == other.layers;
}

void UndoHistory::onCreated() {
  // The copies live below the controller, hidden, so they are neither drawn nor run.
  Node& holder = hub().node().createChild("UndoHistory");
  holder.setActive(false);
  m_holder = &holder;
}

bool UndoHistory::editorOpen() const {
  const layerCreator& editor = hub();
  return editor.EditingScreen && editor.EditingScreen->activeInHierarchy() && editor.videoArea;
}

void UndoHistory::onFrame() {
  if (!editorOpen()) {
    if (!m_steps.empty()) clearHistory();
    return;
  }
  if (m_steps.empty()) {
    recordEditStep();
    return;
  }
  const Input* input = hub().scene().services().find<Input>();
  if (!input) return;
  for (const Touch& touch : input->touches()) {
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled) {
      recordEditStep();
      return;
    }
  }
}

void UndoHistory::recordEditStep() {
  const bool first = m_steps.empty();
  Keys current = currentKeys(false);
  const bool added = recordIfChanged(current);
  if ((!first && !added) || m_steps.empty() || !hub().scene().hasTasks()) return;
  m_settling = m_steps.back().get();
  if (m_recordPending) return;
  m_recordPending = true;
  hub().startTask(settleWhenFrameEnds(), "UndoHistory.settleWhenFrameEnds");
}

Task UndoHistory::settleWhenFrameEnds() {
  co_await endOfFrame();
  m_recordPending = false;
  settle();
}

void UndoHistory::settle() {
  const Step* settling = m_settling;
  m_settling = nullptr;
  // An undo or a redo since, or a closed editor, leaves the steps as they are.
  if (!settling || !editorOpen() || m_steps.empty() || m_steps.back().get() != settling ||
      m_current + 1 != m_steps.size())
    return;
  if (currentKeys(false) == settling->keys) return;
  Keys fresh = currentKeys(true);
  if (fresh == settling->keys) return;
  // The new step first, so that the copies it shares with the old one stay.
  std::unique_ptr<Step> settled = takeStep(std::move(fresh));
  // The first step brought up to date is still the canvas as opened.
  if (m_steps.size() == 1) m_saved = settled->keys;
  dropStep(*m_steps.back());
  m_steps.back() = std::move(settled);
  if (m_current > 0 && m_steps.back()->keys == m_steps[m_current - 1]->keys) {
    // The layout took the edit back: no step.
    dropStep(*m_steps.back());
    m_steps.pop_back();
    --m_current;
  }
  showAvailability();
}

std::vector<Node*> UndoHistory::liveLayers() const {
  std::vector<Node*> out;
  if (!hub().videoArea) return out;
  const auto& children = hub().videoArea->children();
  for (std::size_t i = 1; i < children.size(); ++i)
    if (!children[i]->destroyRequested()) out.push_back(children[i]);
  return out;
}

Node* UndoHistory::rowOf(const Node& layer) const {
  const objectEdit* edit = layer.getComponent<objectEdit>();
  Node* row = edit ? edit->targetScrolObct.get() : nullptr;
  return row && !row->destroyRequested() ? row : nullptr;
}

UndoHistory::Kept& UndoHistory::keptWithBody(const Node& layer, bool fresh) const {
  Kept& kept = m_kept[layer.id()];
  if (fresh || !kept.key.body || kept.revision != layer.subtreeRevision()) {
    kept.key.body = std::make_shared<const std::string>(bodyText(layer, hub().scene().registry()));
    kept.revision = layer.subtreeRevision();
  }
  kept.key.id = layer.id();
  return kept;
}

const UndoHistory::LayerKey& UndoHistory::keyOf(const Node& layer, bool fresh) const {
  Kept& kept = keptWithBody(layer, fresh);
  // The layer's own line (its name and every node property, from the one table) counts as a change of its parent,
  // not of its subtree: it is written each time and compared as text.
  kept.key.own = ownLine(layer);
  return kept.key;
}

void UndoHistory::appendLayerStateText(std::string& out, const Node& layer) const {
  // The body as kept (written again only when the subtree changed); the own line straight into out, as keyOf would
  // write it, since it is compared afresh each time anyway.
  const Kept& kept = keptWithBody(layer, false);
  appendOwnLine(out, layer);
  out += *kept.key.body;
}

void UndoHistory::keep(const Node& layer, const LayerKey& key) const {
  Kept& kept = m_kept[layer.id()];
  kept.key = key;
  kept.key.id = layer.id();
  kept.revision = layer.subtreeRevision();
}

UndoHistory::Keys UndoHistory::currentKeys(bool fresh) const {
  const layerCreator& editor = hub();
  Keys keys;
  if (const ImageView* bg = editor.bgParent.get()) keys.background = {bg->color(), bg->texture()};
  if (const ImageView* frame = editor.frameImg.get()) keys.frame = {frame->color(), frame->texture()};
  const std::vector<Node*> live = liveLayers();
  for (const Node* layer : live) keys.layers.push_back(keyOf(*layer, fresh));
  // Forget the texts of layers that are gone.
  if (m_kept.size() > live.size() + 16) {
    std::unordered_map<std::uint64_t, Kept> still;
    for (const Node* layer : live) still.emplace(layer->id(), std::move(m_kept[layer->id()]));
    m_kept = std::move(still);
  }
  return keys;
}

std::string UndoHistory::canvasKey() const {
  const layerCreator& editor = hub();
  std::string key = pictureText(editor.bgParent.get()) + "\n" + pictureText(editor.frameImg.get()) + "\n";
  for (const Node* layer : liveLayers()) key += ownLine(*layer) + bodyText(*layer, hub().scene().registry());
  return key;
}

std::unique_ptr<UndoHistory::Step> UndoHistory::takeStep(Keys keys) {
  auto step = std::make_unique<Step>();
  // A layer that is the same as in the current step shares its copy.
  std::unordered_map<std::uint64_t, std::size_t> before;
  const Step* current = m_steps.empty() ? nullptr : m_steps[m_current].get();
  if (current) {
    for (std::size_t i = 0; i < current->keys.layers.size(); ++i) {
      std::uint64_t id = current->keys.layers[i].id;
      for (auto it = m_replacedBy.find(id); it != m_replacedBy.end(); it = m_replacedBy.find(id)) id = it->second;
      before.emplace(id, i);
    }
  }
  const std::vector<Node*> live = liveLayers();
  for (std::size_t i = 0; i < live.size(); ++i) {
    Node& layer = *live[i];
    Node* row = rowOf(layer);
    SavedLayer saved;
    saved.rowIndex = row ? row->siblingIndex() : -1;
    if (const auto it = before.find(layer.id());
        it != before.end() && current->keys.layers[it->second] == keys.layers[i]) {
      saved.copy = current->saved[it->second].copy;
    } else {
      Node& copies = m_holder->createChild("Copy");
      clone(layer, copies);
      if (row)
        clone(*row, copies);
      else
        copies.createChild("NoRow");
      saved.copy = std::make_shared<LayerCopy>(LayerCopy{&copies});
    }
    step->saved.push_back(std::move(saved));
  }
  step->keys = std::move(keys);
  return step;
}

Node* UndoHistory::liveNode(std::uint64_t id, const std::unordered_map<std::uint64_t, Node*>& live) const {
  for (std::size_t hops = 0; hops <= m_replacedBy.size(); ++hops) {
    if (const auto it = live.find(id); it != live.end()) return it->second;
    const auto next = m_replacedBy.find(id);
    if (next == m_replacedBy.end()) return nullptr;
    id = next->second;
  }
  return nullptr;
}

void UndoHistory::restore(const Step& step, const Keys& current) {
  layerCreator& editor = hub();
  const ComponentRegistry& registry = hub().scene().registry();
  // The layer that shows its handles stays selected when the step still has it (a tap on it would select it the
  // same way); when the step took it away, the panels that acted on it close with the selection.
  std::optional<std::uint64_t> selectedId;
  if (objectEdit* edit = editor.selectedObjectEdit.get(); edit && !edit->destroyRequested())
    if (const auto* handles = edit->node().getComponent<LayerHandles>(); handles && handles->handlesShown())
      selectedId = edit->node().id();
  LayerSelection* selection = hubPart<LayerSelection>(scene());
  if (selection) selection->deselectAll();
  if (ImageView* bg = editor.bgParent.get()) {
    bg->setColor(step.keys.background.color);
    bg->setTexture(step.keys.background.texture);
  }
  if (ImageView* frame = editor.frameImg.get()) {
    frame->setColor(step.keys.frame.color);
    frame->setTexture(step.keys.frame.texture);
  }
  const std::vector<Node*> live = liveLayers();
  std::unordered_map<std::uint64_t, Node*> liveById;
  std::unordered_map<const Node*, const LayerKey*> nowOf;
  for (std::size_t i = 0; i < live.size(); ++i) {
    liveById.emplace(live[i]->id(), live[i]);
    if (i < current.layers.size() && current.layers[i].id == live[i]->id()) nowOf.emplace(live[i], &current.layers[i]);
  }

  // Each layer of the step: the live node it was recorded from, brought back in place where it can be, or a new
  // node from its copy.
  std::vector<Node*> placed;
  std::unordered_set<const Node*> used;
  for (std::size_t i = 0; i < step.keys.layers.size(); ++i) {
    const LayerKey& then = step.keys.layers[i];
    const Node& copies = *step.saved[i].copy->node;
    const Node& layerCopy = copies.child(0);
    const Node& rowCopy = copies.child(1);
    const bool hasRow = rowCopy.name() != "NoRow";
    Node* node = liveNode(then.id, liveById);
    const auto now = node ? nowOf.find(node) : nowOf.end();
    if (node && !used.contains(node) && now != nowOf.end()) {
      used.insert(node);
      const LayerKey& was = *now->second;
      if (was == then) {
        placed.push_back(node);
        continue;
      }
      if (restoreLayerInPlace(*node, layerCopy, {was.own, *was.body}, {then.own, *then.body}, registry)) {
        Node* row = rowOf(*node);
        if (hasRow && (!row || !restoreRowInPlace(*row, rowCopy, registry))) {
          if (row) removeNow(*row);
          row = editor.textElementInScrollerParent ? &clone(rowCopy, *editor.textElementInScrollerParent) : nullptr;
          if (objectEdit* edit = node->getComponent<objectEdit>()) edit->targetScrolObct = row;
          if (row)
            if (auto* entry = row->getComponent<TextElementLayer>()) entry->targetObject = node;
        }
        keep(*node, then);
        placed.push_back(node);
        continue;
      }
      if (Node* row = rowOf(*node)) removeNow(*row);
      removeNow(*node);  // the copy takes its place
    }
    Node& made = place(copies);
    if (made.id() != then.id) m_replacedBy[then.id] = made.id();
    placed.push_back(&made);
  }
  for (Node* node : live) {
    if (used.contains(node)) continue;
    if (Node* row = rowOf(*node)) removeNow(*row);
    removeNow(*node);
  }

  // The drawing order of the step, and the layer list's order of rows.
  if (placed != liveLayers())
    for (Node* node : placed) node->setAsLastSibling();
  std::vector<std::pair<int, Node*>> rows;
  for (std::size_t i = 0; i < placed.size(); ++i)
    if (Node* row = rowOf(*placed[i])) rows.emplace_back(step.saved[i].rowIndex, row);
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Node*> liveRows;
  if (editor.textElementInScrollerParent)
    for (Node* row : editor.textElementInScrollerParent->children())
      if (!row->destroyRequested()) liveRows.push_back(row);
  std::vector<Node*> wanted;
  for (const auto& [index, row] : rows) wanted.push_back(row);
  if (wanted != liveRows)
    for (Node* row : wanted) row->setAsLastSibling();

  // Copies come back with their handles as they were recorded: every layer is released again, so that only the
  // layer selected below shows its handles, its row's mark and its tool bar.
  if (selection) selection->resetBoxLayer(0, true, false, false);
  if (!selectedId || !selection) return;
  std::unordered_map<std::uint64_t, Node*> placedById;
  for (Node* node : placed) placedById.emplace(node->id(), node);
  if (Node* kept = liveNode(*selectedId, placedById)) {
    selection->selectAsTapped(*kept);
  } else {
    for (const NodeRef& panel : editor.editingPanels())
      if (panel) panel->setActive(false);
  }
}

Node& UndoHistory::place(const Node& copies) {
  const Node& rowCopy = copies.child(1);
  return hub().part<LayerOperations>().copyLayer(copies.child(0), rowCopy.name() != "NoRow" ? &rowCopy : nullptr);
}

void UndoHistory::dropStep(Step& step) {
  for (SavedLayer& saved : step.saved) {
    // A copy that another step shares stays for it.
    if (saved.copy.use_count() == 1)
      if (Node* copies = saved.copy->node.get()) destroy(*copies);
    saved.copy.reset();
  }
}

void UndoHistory::recordUndoStep() {
  Keys current = currentKeys(false);
  recordIfChanged(current);
}

bool UndoHistory::recordIfChanged(Keys& current) {
  if (!editorOpen()) return false;
  if (m_steps.empty()) {
    m_steps.push_back(takeStep(currentKeys(true)));
    m_current = 0;
    current = m_steps.back()->keys;
    m_saved = current;
    showAvailability();
    return false;
  }
  if (current == m_steps[m_current]->keys) return false;
  // What is kept of a layer's text is written again only when something it draws changed; a step is made of texts
  // written afresh, so that what no drawing shows is exact in it too.
  current = currentKeys(true);
  if (current == m_steps[m_current]->keys) return false;
  while (m_steps.size() > m_current + 1) {
    dropStep(*m_steps.back());
    m_steps.pop_back();
  }
  m_steps.push_back(takeStep(current));
  while (m_steps.size() > kMaxSteps + 1) {
    dropStep(*m_steps.front());
    m_steps.pop_front();
  }
  m_current = m_steps.size() - 1;
  showAvailability();
  return true;
}

void UndoHistory::undo() {
  m_settling = nullptr;
  // An edit not yet recorded (no gesture ended it) is a step of its own, so that undo takes back just that.
  Keys current = currentKeys(false);
  recordIfChanged(current);
  if (!canUndo()) return;
  --m_current;
  restore(*m_steps[m_current], current);
  showAvailability();
}

void UndoHistory::redo() {
  m_settling = nullptr;
  // An edit made after an undo and not yet recorded replaces the steps ahead, as any new edit does.
  Keys current = currentKeys(false);
  if (recordIfChanged(current) || !canRedo()) return;
  ++m_current;
  restore(*m_steps[m_current], current);
  showAvailability();
}

void UndoHistory::clearHistory() {
  m_settling = nullptr;
  while (!m_steps.empty()) {
    dropStep(*m_steps.back());
    m_steps.pop_back();
  }
  m_current = 0;
  m_saved.reset();
  m_kept.clear();
  m_replacedBy.clear();
  showAvailability();
}

bool UndoHistory::hasUnsavedChanges() const {
  if (!editorOpen() || !m_saved) return false;
  return !(currentKeys(true) == *m_saved);
}

void UndoHistory::markSaved() {
  if (editorOpen()) m_saved = currentKeys(true);
}

void UndoHistory::showAvailability() {
  const auto dim = [](const NodeRef& button, bool available) {
    if (!button) return;
    if (CanvasGroup* group = button->getComponent<CanvasGroup>()) group->setAlpha(available ? 1.0f : 0.35f);
  };
  dim(undoButton, canUndo());
  dim(redoButton, canRedo());
}

void UndoHistory::bind(PartBuilder<layerCreator, UndoHistory>& b) {
  b.field("undoButton", &UndoHistory::undoButton).field("redoButton", &UndoHistory::redoButton);
  b.operation("undo", &UndoHistory::undo)
      .operation("redo", &UndoHistory::redo)
      .operation("recordUndoStep", &UndoHistory::recordUndoStep)
      .operation("recordEditStep", &UndoHistory::recordEditStep)
      .operation("clearHistory", &UndoHistory::clearHistory);
}

}  // namespace letrova
