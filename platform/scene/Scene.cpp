#include "platform/scene/Scene.h"

#include <exception>
#include <typeinfo>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"

namespace letrova {

namespace {

void collectComponents(Node& node, std::vector<Ref<Component>>& out) {
  for (Component* c : node.components()) out.emplace_back(c);
  for (Node* child : node.children()) collectComponents(*child, out);
}

}  // namespace

Scene::LifecycleHold::~LifecycleHold() {
  if (m_scene) m_scene->releaseHold();
}

Scene::Scene(ComponentRegistry& registry, Log& log, Vec2 canvasSize, float scaleFactor)
    : m_registry(registry), m_log(log), m_canvasSize(canvasSize), m_scaleFactor(scaleFactor) {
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
  m_root.reset();
}

Node* Scene::find(std::string_view path) const { return m_root->find(path); }

void Scene::setCanvas(Vec2 canvasSize, float scaleFactor) {
  m_canvasSize = canvasSize;
  m_scaleFactor = scaleFactor;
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
    if (Component* c = ref.get(); c && !c->m_created) {
      c->m_created = true;
      dispatch(*c, &Component::onCreated, "onCreated");
    }
  }
  for (const auto& ref : batch) {
    if (Component* c = ref.get()) refreshShown(*c);
  }
}

void Scene::componentAttached(Component& component) {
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
  std::vector<Ref<Component>> snapshot;
  collectComponents(*m_root, snapshot);
  for (const auto& ref : snapshot) {
    Component* c = ref.get();
    if (c && c->m_shown && c->m_started) dispatch(*c, &Component::onFrame, "onFrame");
  }
}

void Scene::dispatch(Component& component, void (Component::*callback)(), const char* what) {
  try {
    (component.*callback)();
  } catch (const std::exception& e) {
    m_log.error(m_registry.nameOf(component) + " on '" + component.node().path() + "': " + what + " failed: " +
                e.what());
  } catch (...) {
    m_log.error(m_registry.nameOf(component) + " on '" + component.node().path() + "': " + what +
                " failed with an unknown exception");
  }
}

}  // namespace letrova
