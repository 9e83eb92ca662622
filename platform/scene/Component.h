#pragma once

// A component: behaviour attached to a node. The scene (Scene.cpp) is the one place that calls the lifecycle,
// always in this order:
//
//   1. onCreated        once, when the component is added. It runs at once, also on an inactive node. Components
//                       added by the screen loader or by clone() are created together when the lifecycle hold
//                       ends, after all their field values are set: first every onCreated of the batch (in tree
//                       order), then the shown calls.
//   2. onShown          each time the component becomes shown: it is enabled and its node is active in hierarchy.
//                       Activation changes reach the whole subtree at once, parents first. A component on an
//                       inactive node waits here until the node (and every ancestor) is active.
//   3. beforeFirstFrame once, in the first frame that begins after the component was first shown, before that
//                       frame's onFrame calls. If it is hidden again before then, it waits until it is shown.
//   4. onFrame          every frame while shown, after its beforeFirstFrame, in tree order.
//   5. onHidden         each time it stops being shown: disabled, its node or an ancestor deactivated or moved under
//                       an inactive parent, or destroyed while shown.
//   6. onDestroyed      once, at the end of the frame in which destroy() was called on it or on its node (after
//                       drawing), right after its onHidden. Its frame tasks end and references to it read as none
//                       from then on.
//
// Touch events arrive in the frame's input step, before beforeFirstFrame (see PointerRouter.h and App.h). A
// callback that throws is logged with the node path and the component type; the app goes on. Changing the tree
// inside a callback is allowed: the scene walks snapshots and destruction is deferred.
//
// Fields and operations that the screen description, the driver and clone() reach by name are declared in a
// static bind function (see ClassBuilder.h) and registered once in the ComponentRegistry.

#include <source_location>
#include <string>

#include "platform/scene/Task.h"
#include "platform/scene/TaskHandle.h"
#include "platform/scene/WeakTarget.h"

namespace letrova {

class Node;
class Scene;

class Component : public WeakTarget {
 public:
  Component() = default;
  virtual ~Component();

  // The node this component is attached to.
  Node& node() const { return *m_node; }
  // The scene of that node.
  Scene& scene() const;

  // The component's own switch; a disabled component is not shown and gets no frame calls.
  bool enabled() const { return m_enabled; }
  // Switches the component; onShown or onHidden follows at once when that changes whether it is shown.
  void setEnabled(bool enabled);
  // True between onShown and onHidden.
  bool isShown() const { return m_shown; }
  // True from destroy() on this component or its node until it is freed at the end of the frame.
  bool destroyRequested() const;

  // Notes that what this component makes its node draw changed (see Node::markDrawingChanged); views call it from
  // their setters. Does nothing before the component is attached.
  void markDrawingChanged();

  // Starts a frame task owned by this component: its first step runs now; it ends when this component or its
  // node is destroyed. An empty name becomes "file.cpp:line" of the call.
  TaskHandle startTask(Task task, std::string name = {}, std::source_location where = std::source_location::current());

  // Pointer hook: true makes the pointer ignore this node and its subtree (hits fall through to what is below).
  virtual bool passesPointerThrough() const { return false; }
  // Pointer hook: true limits hit testing of this node's subtree to the node's own rect (masks, scroll views).
  virtual bool clipsPointerToRect() const { return false; }
  // Pointer hook: true makes this node's subtree catch the pointer (nothing below gets it) while no handler in the
  // subtree, nor above it, receives the events (a non-interactive group).
  virtual bool blocksPointerEvents() const { return false; }

 protected:
  virtual void onCreated() {}
  virtual void onShown() {}
  virtual void beforeFirstFrame() {}
  // Called each frame while shown and started. The default does nothing, and notes that this component's type has
  // no per-frame work, so that later frames skip it (Scene::runFrame); an override must not call it.
  virtual void onFrame() { m_wantsFrames = false; }
  virtual void onHidden() {}
  virtual void onDestroyed() {}

 private:
  friend class Scene;
  friend class Node;

  Node* m_node = nullptr;
  bool m_enabled = true;
  bool m_created = false;
  bool m_shown = false;
  bool m_started = false;
  bool m_startQueued = false;
  bool m_destroyRequested = false;
  bool m_destroying = false;
  bool m_wantsFrames = true;
};

}  // namespace letrova
