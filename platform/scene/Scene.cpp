#include "platform/scene/Scene.h"

#include <exception>
#include <typeinfo>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/TaskScheduler.h"

namespace letrova {

namespace {

void collectComponents(Node& node, std::vector<Ref<Component>>& out) {
  for (Component* c : node.components()) out.emplace_back(c);
  for (Node* child : node.children()) collectComponents(*child, out);
}

}  // namespace

// Only the components that can be shown and may have per-frame work: inactive subtrees are skipped.
void Scene::collectFrameComponents(Node& node, std::vector<Ref<Component>>& out) {
  if (!node.m_active) return;
  for (const auto& c : node.m_components) {
    if (c->m_wantsFrames) out.emplace_back(*c);
  }
  for (const auto& child : node.m_children) collectFrameComponents(*child, out);
}

namespace {

}  // namespace

void Scene::markForDestruction(Node& node, std::vector<Component*>& components) {
  node.m_destroying = true;
  for (const auto& c : node.m_components) {
    if (!c->m_destroying) {
      c->m_destroying = true;
      components.push_back(c.get());
    }
  }
  for (const auto& child : node.m_children) markForDestruction(*child, components);
}

void Scene::releaseSubtree(Node& node) {
  for (const auto& c : node.m_components) c->releaseReferences();
  for (const auto& child : node.m_children) releaseSubtree(*child);
  node.releaseReferences();
}

Scene::LifecycleHold::~LifecycleHold() {
  if (m_scene) m_scene->releaseHold();
}

Scene::Scene(ComponentRegistry& registry, Log& log, Vec2 canvasSize, float scaleFactor)
    : m_registry(registry),
      m_log(log),
      m_canvasSize(canvasSize),
      m_scaleFactor(scaleFactor),
      m_referenceSize(canvasSize) {
  m_root = std::unique_ptr<Node>(new Node(*this, nullptr, ""));
  // The root spans the canvas exactly.
  m_root->setAnchorMin({0.0f, 0.0f});
  m_root->setAnchorMax({1.0f, 1.0f});
  m_root->setSizeDelta({0.0f, 0.0f});
}

Scene::~Scene() {
  // Components see a consistent scene in their last calls: all are hidden before any is destroyed.
  std::vector<Ref<Component>> all;
  collectComponents(*m_root, all);
  for (const auto& ref : all) {
    if (Component* c = ref.get()) {
      c->m_destroying = true;
      refreshShown(*c);
    }
  }
  for (const auto& ref : all) {
    if (Component* c = ref.get(); c && c->m_created) dispatch(*c, &Component::onDestroyed, "onDestroyed");
  }
  for (const auto& ref : all) {
    if (Component* c = ref.get(); c && m_tasks) m_tasks->cancelOwnedBy(*c);
  }
  m_root.reset();
}

Node* Scene::find(std::string_view path) const { return m_root->find(path); }

TaskScheduler& Scene::tasks() const {
  if (!m_tasks) throw SceneError("this scene has no task scheduler (scenes made by an App have one)");
  return *m_tasks;
}

void Scene::setCanvas(Vec2 canvasSize, float scaleFactor) {
  if (canvasSize == m_canvasSize && scaleFactor == m_scaleFactor) return;
  m_canvasSize = canvasSize;
  m_scaleFactor = scaleFactor;
  m_root->invalidateLayout();
  m_root->markDrawingChanged();
}

Scene::LifecycleHold Scene::holdLifecycle() {
  ++m_holdDepth;
  return LifecycleHold(*this);
}

void Scene::releaseHold() {
  if (--m_holdDepth > 0) return;
  std::vector<Ref<Component>> batch;
  batch.swap(m_held);
  for (const auto& ref : batch) {
    // A component destroyed while held (a screen load that failed) is never created, shown or destroyed-called.
    if (Component* c = ref.get(); c && !c->m_created && !c->destroyRequested()) {
      c->m_created = true;
      dispatch(*c, &Component::onCreated, "onCreated");
    }
  }
  for (const auto& ref : batch) {
    if (Component* c = ref.get()) refreshShown(*c);
  }
}

void Scene::componentAttached(Component& component) {
  structureChanged();
  if (m_holdDepth > 0) {
    m_held.emplace_back(component);
    return;
  }
  component.m_created = true;
  dispatch(component, &Component::onCreated, "onCreated");
  refreshShown(component);
}

void Scene::refreshShown(Component& c) {
  const bool want = c.m_created && !c.m_destroying && c.m_enabled && c.m_node->activeInHierarchy();
  if (want == c.m_shown) return;
  // The flag changes before the call so that a callback that changes the tree again sees the new state.
  c.m_shown = want;
  // A view, an effect or a mask that comes or goes changes what its node draws.
  c.m_node->markDrawingChanged();
  if (want) {
    if (!c.m_started && !c.m_startQueued) {
      c.m_startQueued = true;
      m_startQueue.emplace_back(c);
    }
    dispatch(c, &Component::onShown, "onShown");
  } else {
    dispatch(c, &Component::onHidden, "onHidden");
  }
}

void Scene::refreshSubtree(Node& node) {
  structureChanged();
  std::vector<Ref<Component>> snapshot;
  collectComponents(node, snapshot);
  for (const auto& ref : snapshot) {
    if (Component* c = ref.get()) refreshShown(*c);
  }
}

void Scene::runBeforeFirstFrame() {
  std::vector<Ref<Component>> queue;
  queue.swap(m_startQueue);
  for (const auto& ref : queue) {
    Component* c = ref.get();
    if (!c) continue;
    c->m_startQueued = false;
    // A component hidden since it was queued is queued again by its next onShown.
    if (c->m_shown && !c->m_started) {
      c->m_started = true;
      dispatch(*c, &Component::beforeFirstFrame, "beforeFirstFrame");
    }
  }
}

void Scene::runFrame() {
  if (m_frameListStale || m_frameListRevision != m_structureRevision) {
    m_frameList.clear();
    collectFrameComponents(*m_root, m_frameList);
    m_frameListStale = false;
    m_frameListRevision = m_structureRevision;
  }
  // Over a copy: a call may change the tree, which lists the components again for the next frame.
  const std::vector<Ref<Component>> visits = m_frameList;
  for (const auto& ref : visits) {
    Component* c = ref.get();
    if (c && c->m_shown && c->m_started && c->m_wantsFrames) {
      dispatch(*c, &Component::onFrame, "onFrame");
      // The default onFrame, which does nothing, took the component out of later visits.
      if (!c->m_wantsFrames) m_frameListStale = true;
    }
  }
}

// ---- Destruction ----

void Scene::destroy(Node& node) {
  if (node.isRoot()) {
    throw SceneError("the scene root cannot be destroyed");
  }
  if (node.m_destroyRequested) return;
  node.m_destroyRequested = true;
  m_destroyQueue.emplace_back(NodeRef(node), nullptr);
}

void Scene::destroy(Component& component) {
  if (component.m_destroyRequested) return;
  component.m_destroyRequested = true;
  m_destroyQueue.emplace_back(nullptr, Ref<Component>(component));
}

void Scene::processDestroyed() {
  if (!m_destroyQueue.empty()) structureChanged();
  while (!m_destroyQueue.empty()) {
    const auto batch = std::move(m_destroyQueue);
    m_destroyQueue.clear();
    std::vector<Node*> nodes;
    std::vector<Component*> components;
    for (const auto& [nodeRef, componentRef] : batch) {
      if (Node* n = nodeRef.get(); n && !n->m_destroying) {
        markForDestruction(*n, components);
        nodes.push_back(n);
      } else if (Component* c = componentRef.get(); c && !c->m_destroying) {
        c->m_destroying = true;
        components.push_back(c);
      }
    }
    // Every component of the batch is hidden before any is destroyed, so destroy callbacks see no half-shown state.
    for (Component* c : components) refreshShown(*c);
    for (Component* c : components) {
      if (c->m_created) dispatch(*c, &Component::onDestroyed, "onDestroyed");
    }
    for (Component* c : components) {
      if (m_tasks) m_tasks->cancelOwnedBy(*c);
      c->releaseReferences();
    }
    for (Node* n : nodes) releaseSubtree(*n);
    // Freeing last: nothing of the batch is called any more. A component whose node goes too is freed with it.
    for (Component* c : components) {
      Node& owner = *c->m_node;
      if (owner.m_destroying) continue;
      std::erase_if(owner.m_components, [c](const auto& p) { return p.get() == c; });
      owner.componentsChanged();
      owner.markDrawingChanged();
    }
    for (Node* n : nodes) {
      Node& parent = *n->m_parent;
      std::erase_if(parent.m_children, [n](const auto& p) { return p.get() == n; });
      parent.markSubtreeChanged();
    }
  }
}

// ---- Cloning ----

Node& Scene::clone(const Node& prototype, Node& parent) {
  if (prototype.isRoot()) {
    throw SceneError("the scene root cannot be cloned");
  }
  if (prototype.m_scene != this || parent.m_scene != this) {
    throw SceneError("clone of '" + prototype.path() + "': prototype and parent must belong to this scene");
  }
  if (parent.m_destroying) {
    throw SceneError("clone of '" + prototype.path() + "': the parent '" + parent.path() + "' is being destroyed");
  }
  // The subtree is listed before anything is made: the parent may lie inside the prototype, and the copies must
  // not be copied again.
  struct Item {
    const Node* node;
    int parentIndex;
  };
  std::vector<Item> items;
  auto list = [&items](auto& self, const Node& n, int parentIndex) -> void {
    items.push_back({&n, parentIndex});
    const int index = static_cast<int>(items.size()) - 1;
    for (const auto& child : n.m_children) self(self, *child, index);
  };
  list(list, prototype, -1);
  for (const Item& item : items) {
    for (const auto& c : item.node->m_components) {
      if (!m_registry.typeOf(*c)) {
        throw SceneError("clone of '" + prototype.path() + "': " + m_registry.nameOf(*c) + " on '" + item.node->path() +
                         "' is not registered, so it cannot be copied");
      }
    }
  }

  // The copies are created and shown only when the hold ends, after their fields are set.
  auto hold = holdLifecycle();
  ReferenceMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  std::vector<Node*> copies;
  copies.reserve(items.size());

  // Pass 1, the structure: every node and component of the subtree gets its copy.
  for (const Item& item : items) {
    Node& under = item.parentIndex < 0 ? parent : *copies[static_cast<std::size_t>(item.parentIndex)];
    Node& copy = under.createChild(item.node->m_name);
    copy.copyPropertiesFrom(*item.node);
    copies.push_back(&copy);
    map.emplace(item.node, &copy);
    for (const auto& c : item.node->m_components) {
      std::unique_ptr<Component> made = m_registry.typeOf(*c)->create();
      made->m_enabled = c->m_enabled;
      Component& attached = copy.attachComponent(std::move(made));
      map.emplace(c.get(), &attached);
      pairs.emplace_back(c.get(), &attached);
    }
  }
  // Pass 2, the field values. It must come second: a reference may point to any node or component of the subtree,
  // also one that comes later in the walk, and it can only be redirected once that copy exists.
  for (const auto& [from, to] : pairs) {
    for (const FieldInfo& f : m_registry.typeOf(*from)->fields()) f.copy(*from, *to, map);
  }
  return *copies.front();
}

void destroy(Node& node) { node.scene().destroy(node); }
void destroy(Component& component) { component.scene().destroy(component); }
Node& clone(const Node& prototype, Node& parent) { return parent.scene().clone(prototype, parent); }

void Scene::dispatch(Component& component, void (Component::*callback)(), const char* what) {
  try {
    (component.*callback)();
  } catch (const std::exception& e) {
    m_log.error(m_registry.nameOf(component) + " on '" + component.node().path() + "': " + what +
                " failed: " + e.what());
  } catch (...) {
    m_log.error(m_registry.nameOf(component) + " on '" + component.node().path() + "': " + what +
                " failed with an unknown exception");
  }
}

}  // namespace letrova
