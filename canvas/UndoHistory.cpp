#include "canvas/UndoHistory.h"

#include "canvas/LayerSelection.h"
#include "canvas/TextElementLayer.h"
#include "canvas/objectEdit.h"
#include "platform/scene/ComponentRegistry.h"
#include <nlohmann/json.hpp>

#include "platform/scene/FieldTraits.h"
#include "platform/scene/Input.h"
#include "platform/scene/Node.h"
#include "platform/scene/NodeProperties.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/views/CanvasGroup.h"
#include "platform/views/ImageView.h"

namespace letrova {

namespace {

// The node and everything below it that a step compares: layout and fields, without what follows the selection
// (the handles, the text views' bindings to the colour pickers).
Json stateOf(const Node& node, const ComponentRegistry& registry) {
  Json out = Json::object();
  out["n"] = node.name();
  out["a"] = node.activeSelf();
  out["p"] = nodePropertiesJson(node);
  Json components = Json::array();
  for (const Component* c : node.components()) {
    // A text view's binding to the colour pickers follows the selection; it is not part of the look.
    if (!registry.typeOf(*c) || registry.nameOf(*c) == "ColorPickerBinding") continue;
    components.push_back(registry.fieldsJson(*c));
  }
  out["c"] = std::move(components);
  Json children = Json::array();
  for (const Node* child : node.children())
    if (!child->destroyRequested() && child->name() != "Handles") children.push_back(stateOf(*child, registry));
  out["k"] = std::move(children);
  return out;
}

Json pictureState(const ImageView* view) {
  if (!view) return nullptr;
  const Color c = view->color();
  return Json::array({c.r, c.g, c.b, c.a, reinterpret_cast<std::uintptr_t>(view->texture().get())});
}

}  // namespace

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
    m_steps.push_back(takeStep(currentKeys()));
    m_current = 0;
    showAvailability();
    return;
  }
  const Input* input = hub().scene().services().find<Input>();
  if (!input) return;
  for (const Touch& touch : input->touches()) {
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled) {
      recordIfChanged();
      return;
    }
  }
}

std::vector<Node*> UndoHistory::liveLayers() const {
  std::vector<Node*> out;
  if (!hub().videoArea) return out;
  const auto& children = hub().videoArea->children();
  for (std::size_t i = 1; i < children.size(); ++i)
    if (!children[i]->destroyRequested()) out.push_back(children[i]);
  return out;
}

UndoHistory::Keys UndoHistory::currentKeys() const {
  const layerCreator& editor = hub();
  const ComponentRegistry& registry = hub().scene().registry();
  Keys keys;
  keys.pictures = Json::array({pictureState(editor.bgParent.get()), pictureState(editor.frameImg.get())}).dump();
  for (const Node* layer : liveLayers()) keys.layers.push_back(stateOf(*layer, registry).dump());
  return keys;
}

std::string UndoHistory::canvasKey() const {
  const Keys keys = currentKeys();
  std::string key = keys.pictures;
  for (const std::string& layer : keys.layers) key += "\n" + layer;
  return key;
}

std::unique_ptr<UndoHistory::Step> UndoHistory::takeStep(Keys keys) {
  layerCreator& editor = hub();
  auto step = std::make_unique<Step>();
  step->keys = std::move(keys);
  if (ImageView* bg = editor.bgParent.get()) step->background = {bg->color(), bg->texture()};
  if (ImageView* frame = editor.frameImg.get()) step->frame = {frame->color(), frame->texture()};
  Node& copies = m_holder->createChild("Step");
  for (Node* layer : liveLayers()) {
    clone(*layer, copies);
    objectEdit* edit = layer->getComponent<objectEdit>();
    Node* row = edit ? edit->targetScrolObct.get() : nullptr;
    if (row && !row->destroyRequested())
      clone(*row, copies);
    else
      copies.createChild("NoRow");
  }
  step->copies = &copies;
  return step;
}

void UndoHistory::restore(const Step& step, const Keys& current) {
  layerCreator& editor = hub();
  if (auto* selection = hubPart<LayerSelection>()) selection->resetBoxLayer(0, true, false, false);
  if (ImageView* bg = editor.bgParent.get()) {
    bg->setColor(step.background.color);
    bg->setTexture(step.background.texture);
  }
  if (ImageView* frame = editor.frameImg.get()) {
    frame->setColor(step.frame.color);
    frame->setTexture(step.frame.texture);
  }
  const std::vector<Node*> live = liveLayers();
  const auto& copies = step.copies->children();
  // With as many layers as the step, only the layers that differ are replaced, in their places: the others keep
  // their nodes (and what the renderer keeps of them). Otherwise every layer is replaced.
  const bool inPlace = live.size() == step.keys.layers.size() && current.layers.size() == live.size();
  for (std::size_t i = 0; i < live.size(); ++i) {
    if (inPlace && current.layers[i] == step.keys.layers[i]) continue;
    Node& old = *live[i];
    const int layerIndex = old.siblingIndex();
    Node* oldRow = nullptr;
    if (objectEdit* edit = old.getComponent<objectEdit>()) oldRow = edit->targetScrolObct.get();
    const int rowIndex = oldRow ? oldRow->siblingIndex() : -1;
    if (oldRow) destroy(*oldRow);
    destroy(old);  // at the end of the frame; the copy takes its place now
    if (inPlace) place(*copies[2 * i], *copies[2 * i + 1], layerIndex, rowIndex);
  }
  if (!inPlace)
    for (std::size_t i = 0; i + 1 < copies.size(); i += 2) place(*copies[i], *copies[i + 1], -1, -1);
}

void UndoHistory::place(const Node& layerCopy, const Node& rowCopy, int layerIndex, int rowIndex) {
  layerCreator& editor = hub();
  Node& layer = clone(layerCopy, *editor.videoArea);
  if (layerIndex >= 0) layer.setSiblingIndex(layerIndex);
  Node* row = nullptr;
  if (rowCopy.name() != "NoRow" && editor.textElementInScrollerParent) {
    row = &clone(rowCopy, *editor.textElementInScrollerParent);
    if (rowIndex >= 0) row->setSiblingIndex(rowIndex);
  }
  if (objectEdit* edit = layer.getComponent<objectEdit>()) {
    edit->targetScrolObct = row;
    edit->canvas = editor.layerAreaRoot();
  }
  if (row)
    if (TextElementLayer* entry = row->getComponent<TextElementLayer>()) entry->targetObject = &layer;
}

void UndoHistory::dropStep(Step& step) {
  if (Node* copies = step.copies.get()) destroy(*copies);
}

void UndoHistory::recordUndoStep() { recordIfChanged(); }

bool UndoHistory::recordIfChanged() { return recordIfChanged(currentKeys()); }

bool UndoHistory::recordIfChanged(const Keys& current) {
  if (!editorOpen()) return false;
  if (m_steps.empty()) {
    m_steps.push_back(takeStep(current));
    m_current = 0;
    showAvailability();
    return false;
  }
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
  // An edit not yet recorded (no gesture ended it) is a step of its own, so that undo takes back just that.
  const Keys current = currentKeys();
  recordIfChanged(current);
  if (!canUndo()) return;
  --m_current;
  restore(*m_steps[m_current], current);
  showAvailability();
}

void UndoHistory::redo() {
  // An edit made after an undo and not yet recorded replaces the steps ahead, as any new edit does.
  const Keys current = currentKeys();
  if (recordIfChanged(current) || !canRedo()) return;
  ++m_current;
  restore(*m_steps[m_current], current);
  showAvailability();
}

void UndoHistory::clearHistory() {
  for (auto& step : m_steps) dropStep(*step);
  m_steps.clear();
  m_current = 0;
  showAvailability();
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
      .operation("clearHistory", &UndoHistory::clearHistory);
}

}  // namespace letrova
