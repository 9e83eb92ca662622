#pragma once

// The scene: the tree of nodes under one root, and the one place that dispatches the component lifecycle
// (the order is written at the top of Component.h). The App owns the scene and calls its frame steps.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/geometry/Geometry.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Services.h"
#include "platform/scene/StateStore.h"

namespace letrova {

class Component;
class ComponentRegistry;
class Log;
class Node;
class TaskScheduler;

class Scene {
 public:
  // Keeps lifecycle calls of components added while it lives until it ends; see holdLifecycle().
  class LifecycleHold {
   public:
    LifecycleHold(LifecycleHold&& other) noexcept : m_scene(other.m_scene) { other.m_scene = nullptr; }
    LifecycleHold(const LifecycleHold&) = delete;
    LifecycleHold& operator=(const LifecycleHold&) = delete;
    LifecycleHold& operator=(LifecycleHold&&) = delete;
    ~LifecycleHold();

   private:
    friend class Scene;
    explicit LifecycleHold(Scene& scene) : m_scene(&scene) {}
    Scene* m_scene;
  };

  // An empty scene: an unnamed root whose rect is the canvas (canvasSize canvas units, mapped to screen pixels by
  // scaleFactor). registry and log must outlive the scene.
  Scene(ComponentRegistry& registry, Log& log, Vec2 canvasSize = {1080.0f, 1920.0f}, float scaleFactor = 1.0f);
  // Frees the tree; every component still alive gets onHidden (when shown) and onDestroyed first.
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The root node (unnamed, never destroyed; its children are the screens).
  Node& root() const { return *m_root; }
  // The node at a path from the root ("EditingScreen/Canvas/videoArea"), or nullptr.
  Node* find(std::string_view path) const;
  ComponentRegistry& registry() const { return m_registry; }
  Log& log() const { return m_log; }
  // The scheduler of the frame tasks of this scene's components; throws SceneError when none was set.
  TaskScheduler& tasks() const;
  // True when a scheduler was set, so that components can start frame tasks.
  bool hasTasks() const { return m_tasks != nullptr; }
  // Sets it (the App does); destroyed components' tasks end through it.
  void setTasks(TaskScheduler* tasks) { m_tasks = tasks; }

  // The platform services this scene's components use (set by whoever assembles the app).
  Services& services() { return m_services; }
  const Services& services() const { return m_services; }
  // The state this scene's components share beyond the tree (its editor context): one object per type, made on
  // first use, alive until the last component's destroyed call has run.
  StateStore& context() const { return m_context; }

  // The canvas size in canvas units: the root's rect.
  Vec2 canvasSize() const { return m_canvasSize; }
  // Screen pixels per canvas unit.
  float scaleFactor() const { return m_scaleFactor; }
  // Sets both (the App does this when the screen size changes).
  void setCanvas(Vec2 canvasSize, float scaleFactor);
  // The canvas the screens are designed for (1080 x 1920 units in the app): the canvas at a screen of exactly its
  // proportions. The canvas size given at construction until the App sets it.
  Vec2 referenceSize() const { return m_referenceSize; }
  void setReferenceSize(Vec2 size) { m_referenceSize = size; }

  // ---- Change tracking ----

  // How many changes of what the scene shows have been counted so far (see "Change tracking" in Node.h). A frame
  // whose counter has not moved since the last one draws the same picture.
  std::uint64_t changeCounter() const { return m_changeCounter; }
  // Counts a change that no node records (the renderer's screen image was drawn over between frames) and returns
  // the new count.
  std::uint64_t countChange() { return ++m_changeCounter; }
  // Moves on with every change of the tree's structure (nodes added, moved, reordered, activated or destroyed;
  // components added or destroyed), and with nothing else.
  std::uint64_t structureRevision() const { return m_structureRevision; }

  // Holds back the created and shown calls of components added while the returned guard lives (nested holds
  // are allowed). When the last guard ends, every held component gets onCreated in the order it was added, then
  // the shown calls follow. The screen loader and clone() use this so that callbacks see every field set.
  // A held component whose destroy was requested before the hold ends gets no lifecycle call at all.
  [[nodiscard]] LifecycleHold holdLifecycle();

  // ---- Destruction and cloning ----

  // Destroys node with its subtree at the end of this frame (all removals of a frame together, after drawing).
  // Until then it stays in the tree and keeps working. Then every component below gets onHidden (when shown) and
  // onDestroyed, their frame tasks end and references to the nodes and components read as none. Calling it again
  // does nothing; the root cannot be destroyed (SceneError).
  void destroy(Node& node);
  // Destroys one component at the end of this frame, the same way.
  void destroy(Component& component);
  // Carries out every pending destroy, including those that the destroy callbacks request (the App calls this
  // last in the frame).
  void processDestroyed();

  // Copies prototype and its subtree as the last child of parent, keeping the local layout, the names and the
  // active flags; components are made through the registry and get the prototype's registered field values.
  // References that point into the prototype's subtree are redirected to the matching copies, references outside
  // it are kept. The copies get onCreated, then onShown when active, before this returns. Throws SceneError,
  // before making anything, when a component in the subtree is not registered.
  Node& clone(const Node& prototype, Node& parent);

  // ---- Frame steps, called by the App in frame order ----

  // Runs beforeFirstFrame for each component that was first shown before this call and has not had it yet.
  void runBeforeFirstFrame();
  // Runs onFrame for every shown component whose beforeFirstFrame has run, in tree order. The components visited are
  // kept between frames and listed again only after the tree's order, activation or components changed, and a
  // component whose type has no onFrame of its own drops out after its first visit: an idle frame of a large tree
  // (a catalog of thousands of rows) costs the few components that do per-frame work, not a walk of every node.
  void runFrame();
  // True while a beforeFirstFrame call or a destroy waits for the next frame.
  bool lifecyclePending() const { return !m_startQueue.empty() || !m_destroyQueue.empty(); }

 private:
  friend class Node;
  friend class Component;

  void componentAttached(Component& component);
  // The tree's structure changed: a node added, moved, reordered, (de)activated or destroyed, a component added or
  // destroyed. What is kept about the structure (the frame's visits, the root's component queries) is made again.
  void structureChanged() { ++m_structureRevision; }
  void releaseHold();
  // Brings one component's shown state in line with its node and flags, calling onShown or onHidden.
  void refreshShown(Component& component);
  // The same for every component of the subtree, parents first, over a snapshot.
  void refreshSubtree(Node& node);
  // Marks a subtree as being destroyed and lists its components not yet marked, parents first.
  static void markForDestruction(Node& node, std::vector<Component*>& components);
  // The components of the active part of a subtree that may have per-frame work, in tree order.
  static void collectFrameComponents(Node& node, std::vector<Ref<Component>>& out);
  // Makes every reference into the subtree read as none.
  static void releaseSubtree(Node& node);
  // Calls one lifecycle function, logging an exception with the node and the component type.
  void dispatch(Component& component, void (Component::*callback)(), const char* what);

  ComponentRegistry& m_registry;
  Log& m_log;
  TaskScheduler* m_tasks = nullptr;
  Services m_services;
  // Declared before the tree, so it outlives every component.
  mutable StateStore m_context;
  Vec2 m_canvasSize;
  float m_scaleFactor;
  Vec2 m_referenceSize;
  std::uint64_t m_changeCounter = 0;
  std::uint64_t m_lastNodeId = 0;
  std::unique_ptr<Node> m_root;

  int m_holdDepth = 0;
  std::vector<Ref<Component>> m_held;
  std::vector<Ref<Component>> m_startQueue;
  // The components under active nodes that may do per-frame work, in tree order (runFrame).
  std::vector<Ref<Component>> m_frameList;
  std::uint64_t m_structureRevision = 1;
  std::uint64_t m_frameListRevision = 0;
  // A component dropped out of the visits (it has no per-frame work).
  bool m_frameListStale = false;
  // Pending destroys in request order: a node or a component each.
  std::vector<std::pair<NodeRef, Ref<Component>>> m_destroyQueue;
};

// Shorthands for Scene::destroy and Scene::clone on the scene of the node.
void destroy(Node& node);
void destroy(Component& component);
Node& clone(const Node& prototype, Node& parent);

}  // namespace letrova
