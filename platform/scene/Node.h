#pragma once

// A node of the scene tree. Sections: identity and tree, activation, positioning and sizing, pointer, components.
//
// Ownership: a node owns its children and its components (unique ownership); the scene owns the root. Nodes are
// made only by their parent (createChild) or by cloning, and freed only by the scene at the end of the frame in
// which destroy() was called. Plain Node* are fine within one frame; keep a NodeRef across frames.
//
// Layout works like a UI rect transform, with y pointing UP (origin bottom-left):
// - the anchors are fractions of the parent's rect; anchorMin and anchorMax span the anchor rect;
// - the node's size is the anchor rect's size plus sizeDelta;
// - the pivot (a fraction of the node's own rect) sits at the anchor rect's point at the pivot fraction, moved by
//   anchoredPosition; rotation and scale turn around the pivot;
// - localEulerAngles rotate about z, then x, then y (degrees; positive z turns counterclockwise on screen). The
//   world transform composes these 3D rotations and projects them orthographically onto the screen, so a tilt
//   about x or y foreshortens the node (its width shrinks by cos(angle) for a tilt about y).
// World space is screen pixels, origin bottom-left: the scene root maps canvas units to pixels by the scale factor.

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/geometry/Geometry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform3.h"
#include "platform/scene/WeakTarget.h"

namespace letrova {

class Scene;

class Node final : public WeakTarget {
 public:
  ~Node();

  // ---- Identity and tree ----

  // The scene this node belongs to.
  Scene& scene() const { return *m_scene; }
  const std::string& name() const { return m_name; }
  void setName(std::string name) { m_name = std::move(name); }
  // The parent, or nullptr for the scene root.
  Node* parent() const { return m_parent; }
  bool isRoot() const { return m_parent == nullptr; }
  int childCount() const { return static_cast<int>(m_children.size()); }
  // The child at index (0 is drawn first); throws SceneError naming this node when out of range.
  Node& child(int index) const;
  // A snapshot of the children in order: safe to iterate while the tree changes.
  std::vector<Node*> children() const;
  // Makes a new active node with a default layout as the last child.
  Node& createChild(std::string name);

  // Position among the siblings (0 is drawn first, so it is covered by later siblings); 0 for the root.
  int siblingIndex() const;
  // Moves this node to position index among its siblings (clamped to the valid range); the others keep their order.
  void setSiblingIndex(int index);
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling();
  // Moves this node to be the last child of parent. With keepWorldPosition the pivot stays where it is on screen
  // (anchoredPosition is recomputed); otherwise the local layout is kept. Throws SceneError for the root, for a
  // parent inside this node's own subtree, or for a node that is being destroyed.
  void setParent(Node& parent, bool keepWorldPosition = false);

  // The descendant at a relative path of names joined by '/' ("a/b/c"; "" is this node), or nullptr.
  // Inactive nodes are found too; with equal names the first child in order wins.
  Node* find(std::string_view relativePath) const;
  // The names from below the scene root down to this node, joined by '/' ("" for the root).
  std::string path() const;
  // The path of this node relative to ancestor ("" for ancestor itself); ancestor must be this node or above it.
  std::string pathFrom(const Node& ancestor) const;
  // True when this node lies strictly below other.
  bool isDescendantOf(const Node& other) const;

  // ---- Activation ----

  // The node's own active flag.
  bool activeSelf() const { return m_active; }
  // True when this node and every ancestor are active: only then is it drawn and do its components run.
  bool activeInHierarchy() const;
  // Sets the active flag; components below get their shown or hidden calls at once (parents first).
  void setActive(bool active);

  // ---- Positioning and sizing ----

  // Each setter that changes a value counts as a change of the node (see "Change tracking").
  Vec2 anchorMin() const { return m_anchorMin; }
  void setAnchorMin(Vec2 v);
  Vec2 anchorMax() const { return m_anchorMax; }
  void setAnchorMax(Vec2 v);
  Vec2 anchoredPosition() const { return m_anchoredPosition; }
  void setAnchoredPosition(Vec2 v);
  Vec2 sizeDelta() const { return m_sizeDelta; }
  void setSizeDelta(Vec2 v);
  Vec2 pivot() const { return m_pivot; }
  void setPivot(Vec2 v);
  Vec3 localScale() const { return m_localScale; }
  void setLocalScale(Vec3 v);
  Vec3 localEulerAngles() const { return m_localEulerAngles; }
  void setLocalEulerAngles(Vec3 v);

  // The node's rect in its own local space (the pivot is the origin), computed from the parent's rect. Kept until
  // the layout of this node or an ancestor changes, like the world transform.
  Rect rect() const;
  // The size of rect().
  Vec2 size() const { return rect().size(); }
  // Sets sizeDelta so that the node gets this size with its current anchors.
  void setSize(Vec2 size);
  // Where the pivot sits in the parent's local space.
  Vec2 localPosition() const;
  // Maps the node's local space to world space (screen pixels, origin bottom-left). Computed once and kept until the
  // layout of this node or an ancestor, the parent or the scene's scale changes.
  Affine2D worldTransform() const;
  // Counts the times the kept rect and world transform were worked out again. While they are kept and the count is
  // the one seen before, neither changed: a view that builds from them checks that and nothing else.
  std::uint32_t layoutStamp() const {
    updateLayout();
    return m_layoutStamp;
  }
  bool layoutKeptSince(std::uint32_t stamp) const { return m_layoutValid && m_layoutStamp == stamp; }
  // The pivot in world space.
  Vec2 worldPosition() const;
  // Moves the node (through anchoredPosition) so that its pivot lands on the world point; ignored when the
  // parent's transform is degenerate.
  void setWorldPosition(Vec2 world);
  // The rect's corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> worldCorners() const;
  // The world point in the node's local space, or nothing when the node is collapsed (tilted by 90 degrees).
  std::optional<Vec2> worldToLocal(Vec2 world) const;
  // True when the world point falls inside the node's rect.
  bool containsWorldPoint(Vec2 world) const;

  // ---- Pointer ----

  // Whether pointer hit testing considers this node (views set it; off by default).
  bool raycastTarget() const { return m_raycastTarget; }
  void setRaycastTarget(bool on) { m_raycastTarget = on; }

  // ---- Change tracking ----
  //
  // The scene counts changes (Scene::changeCounter); each node keeps the count at its last changes, so that the
  // renderer redraws only what changed and keeps rasters of the rest. What counts: the layout setters, the active
  // flag, the sibling order, a new parent, a child added or destroyed, a component shown, hidden or destroyed, and
  // every view setter that changes what is drawn (views call markDrawingChanged()).

  // Notes that what this node itself draws changed (a view's look, an effect, a mask): its drawing revision and the
  // subtree revisions of the node and every ancestor move on.
  void markDrawingChanged();
  // The change count when what this node itself draws (or its size) last changed.
  std::uint64_t drawingRevision() const { return m_drawingRevision; }
  // The change count when anything drawn at or below this node last changed, leaving out where the node itself is
  // placed in its parent: moving a node does not change what its subtree looks like from the node's own space.
  std::uint64_t subtreeRevision() const { return m_subtreeRevision; }
  // A number unique to this node within its scene, never reused (caches key on it; addresses are reused).
  std::uint64_t id() const { return m_id; }

  // ---- Components ----

  // Adds a new T. Its created call runs at once (or when the open lifecycle hold ends); its shown call follows
  // when the node is active in hierarchy.
  template <class T>
  requires std::derived_from<T, Component> && std::default_initializable<T> T& addComponent() {
    auto component = std::make_unique<T>();
    T& result = *component;
    attachComponent(std::move(component));
    return result;
  }
  // Adds a component made elsewhere (the registry makes them by type name); same calls as addComponent<T>().
  Component& attachComponent(std::unique_ptr<Component> component);

  // The first component that is a T, or nullptr. Components whose destroy is pending are still found.
  // The answer is kept per type until the node's components change, since the drawing and layout passes ask every
  // node of the scene the same few questions (has it a graphic, a mask, a canvas group?) in every frame.
  template <class T>
  T* getComponent() const {
    const void* type = &kComponentTypeKey<T>;
    for (const auto& [kept, found] : m_foundComponents) {
      if (kept == type) return static_cast<T*>(found);
    }
    T* found = nullptr;
    for (const auto& c : m_components) {
      if ((found = dynamic_cast<T*>(c.get()))) break;
    }
    m_foundComponents.emplace_back(type, found);
    return found;
  }
  // Every component that is a T, in the order they were added.
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  // The first T on this node or below it (depth first, in child order), skipping inactive nodes unless asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const auto& child : m_children) {
      if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  // Every T on this node and below it, depth first, skipping inactive nodes unless asked. On the root the answer is
  // kept until the tree's structure changes (Scene::structureRevision), so the queries every frame makes of the
  // whole scene (cameras, UI roots, lists, text views) walk it only after a change.
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    if (isRoot()) {
      if (const std::vector<void*>* kept = keptQuery(typeid(T), includeInactive)) {
        out.reserve(kept->size());
        for (void* found : *kept) out.push_back(static_cast<T*>(found));
        return out;
      }
    }
    if (!includeInactive && !activeInHierarchy()) return out;
    collectInChildren(out, includeInactive);
    if (isRoot()) keepQuery(typeid(T), includeInactive, std::vector<void*>(out.begin(), out.end()));
    return out;
  }
  // The first T on this node or the nearest ancestor that has one, or nullptr.
  template <class T>
  T* getComponentInParent() const {
    for (const Node* n = this; n; n = n->m_parent) {
      if (T* t = n->getComponent<T>()) return t;
    }
    return nullptr;
  }
  // A snapshot of the components in the order they were added.
  std::vector<Component*> components() const;
  int componentCount() const { return static_cast<int>(m_components.size()); }

  // True from destroy() on this node or an ancestor until the node is freed at the end of the frame.
  bool destroyRequested() const;

 private:
  friend class Scene;
  Node(Scene& scene, Node* parent, std::string name);

  // The caller has checked that this node is active in hierarchy (or that inactive ones count).
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    for (const auto& c : m_components) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (const auto& child : m_children) {
      if (includeInactive || child->m_active) child->collectInChildren(out, includeInactive);
    }
  }
  std::size_t indexInParent() const;
  // The kept answer of a root query at the current structure revision, or nullptr; and keeping one.
  const std::vector<void*>* keptQuery(std::type_index type, bool includeInactive) const;
  void keepQuery(std::type_index type, bool includeInactive, std::vector<void*> found) const;
  struct KeptQuery {
    std::type_index type;
    bool includeInactive;
    std::uint64_t revision;
    std::vector<void*> found;  // each a T* of the query's type
  };
  mutable std::vector<KeptQuery> m_keptQueries;
  // One address per component type: the key of getComponent's kept answers.
  template <class T>
  static constexpr char kComponentTypeKey = 0;
  // getComponent's kept answers (the type's key, the first such component or null), dropped when the components change.
  mutable std::vector<std::pair<const void*, void*>> m_foundComponents;
  void componentsChanged() { m_foundComponents.clear(); }
  // Takes the name, flags and layout of other (for clone).
  void copyPropertiesFrom(const Node& other);
  Rect parentRect() const;

  // Brings the kept rect and world transform up to date (the parent's first).
  void updateLayout() const;
  // Drops the kept layout of this node and its subtree. A node whose layout is not kept has none kept below it
  // either, so the walk stops there.
  void invalidateLayout();
  // A layout field changed: the layout below is dropped and the change counted. A change of size (sizeChanged) also
  // changes what the node itself draws.
  void layoutChanged(bool sizeChanged);
  // Counts a change of what the subtree of this node shows (a child moved, shown, hidden, added or removed).
  void markSubtreeChanged();
  void setSubtreeRevision(std::uint64_t revision);

  Scene* m_scene;
  Node* m_parent;
  std::string m_name;
  std::vector<std::unique_ptr<Node>> m_children;
  std::vector<std::unique_ptr<Component>> m_components;

  bool m_active = true;
  bool m_raycastTarget = false;
  bool m_destroyRequested = false;
  bool m_destroying = false;

  Vec2 m_anchorMin{0.5f, 0.5f};
  Vec2 m_anchorMax{0.5f, 0.5f};
  Vec2 m_anchoredPosition{0.0f, 0.0f};
  Vec2 m_sizeDelta{100.0f, 100.0f};
  Vec2 m_pivot{0.5f, 0.5f};
  Vec3 m_localScale{1.0f, 1.0f, 1.0f};
  Vec3 m_localEulerAngles{0.0f, 0.0f, 0.0f};

  std::uint64_t m_id = 0;
  std::uint64_t m_drawingRevision = 0;
  std::uint64_t m_subtreeRevision = 0;

  // The kept layout (see updateLayout).
  mutable bool m_layoutValid = false;
  mutable std::uint32_t m_layoutStamp = 0;
  mutable Rect m_rect;
  mutable Transform3 m_world3;
  mutable Affine2D m_world;
};

}  // namespace letrova
