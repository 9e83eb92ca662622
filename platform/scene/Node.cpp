/*
 * Keeps a tree of rectangles placed by anchors, pivot, rotation and scale relative to their
 * parent. Setters store a value, drop the kept layout of the subtree and stamp new revision
 * numbers up the parent chain; rect and world transform are worked out again on the next read,
 * parents first. A node owns its children and components, while the lists it hands out hold plain
 * pointers. The scene supplies the revision counters and is told of structural edits, and query
 * results kept on a node count only while the structure revision stands still.
 */
#include "platform/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneError.h"

namespace letrova {

namespace {

// Turns the plane of the two axes that follow axis in cyclic order: axis 2 (z) gives a = 0 and b =
// 1, so x turns towards y for positive degrees. Only the four entries of that plane are set; the
// rest keep their defaults.
Transform3 rotationAbout(int axis, float degrees) {
  const double r = static_cast<double>(degrees) * std::numbers::pi / 180.0;
  const double c = std::cos(r);
  const double s = std::sin(r);
  Transform3 out;
  const int a = (axis + 1) % 3;
  const int b = (axis + 2) % 3;
  out.m[a][a] = c;
  out.m[a][b] = -s;
  out.m[b][a] = s;
  out.m[b][b] = c;
  return out;
}

// Pivot translation * rotation (z first, then x, then y) * scale.
Transform3 localTransform(Vec2 position, Vec3 euler, Vec3 scale) {
  Transform3 s;
  s.m[0][0] = scale.x;
  s.m[1][1] = scale.y;
  s.m[2][2] = scale.z;
  Transform3 out = rotationAbout(1, euler.y) * rotationAbout(0, euler.x) * rotationAbout(2, euler.z) * s;
  out.t[0] = position.x;
  out.t[1] = position.y;
  return out;
}

}  // namespace

Node::Node(Scene& scene, Node* parent, std::string name)
    : m_scene(&scene), m_parent(parent), m_name(std::move(name)), m_id(++scene.m_lastNodeId) {}

// Children are destroyed before this node's own components, so a child's teardown still finds its
// parent's components in place.
Node::~Node() {
  // Children and components go first while this node still exists for them to look at.
  m_children.clear();
  m_components.clear();
  componentsChanged();
}

// ---- Identity and tree ----

Node& Node::child(int index) const {
  if (index < 0 || index >= childCount()) {
    throw SceneError("node '" + path() + "' has no child " + std::to_string(index) + " (it has " +
                     std::to_string(childCount()) + ")");
  }
  return *m_children[static_cast<std::size_t>(index)];
}

// Returns a snapshot, so adding or reordering children during a walk does not disturb the loop
// over it.
std::vector<Node*> Node::children() const {
  std::vector<Node*> out;
  out.reserve(m_children.size());
  for (const auto& c : m_children) out.push_back(c.get());
  return out;
}

Node& Node::createChild(std::string name) {
  m_children.push_back(std::unique_ptr<Node>(new Node(*m_scene, this, std::move(name))));
  markSubtreeChanged();
  m_scene->structureChanged();
  return *m_children.back();
}

// Must not be called on the root, as it reads m_parent unchecked; callers rule the root out first.
std::size_t Node::indexInParent() const {
  const auto& siblings = m_parent->m_children;
  const auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
  return static_cast<std::size_t>(it - siblings.begin());
}

int Node::siblingIndex() const { return m_parent ? static_cast<int>(indexInParent()) : 0; }

void Node::setSiblingIndex(int index) {
  if (!m_parent) return;
  auto& siblings = m_parent->m_children;
  const std::size_t from = indexInParent();
  // An index out of range goes to the nearest end. The upper bound is at least 0 because the node
  // itself is among the siblings.
  const std::size_t to = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings.size()) - 1));
  if (from < to) {
    // Moving later shifts the nodes in between one place forward: in A B C D, moving 0 to 2 gives
    // B C A D.
    std::rotate(siblings.begin() + static_cast<std::ptrdiff_t>(from),
                siblings.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                siblings.begin() + static_cast<std::ptrdiff_t>(to) + 1);
  } else if (to < from) {
    // Moving earlier shifts them one place back: in A B C D, moving 3 to 1 gives A D B C.
    std::rotate(siblings.begin() + static_cast<std::ptrdiff_t>(to),
                siblings.begin() + static_cast<std::ptrdiff_t>(from),
                siblings.begin() + static_cast<std::ptrdiff_t>(from) + 1);
  }
  if (from != to) {
    m_parent->markSubtreeChanged();
    m_scene->structureChanged();
  }
}

void Node::setAsLastSibling() {
  if (m_parent) setSiblingIndex(m_parent->childCount() - 1);
}

void Node::setParent(Node& parent, bool keepWorldPosition) {
  if (!m_parent) {
    throw SceneError("the scene root cannot be moved");
  }
  // Moving under itself or a descendant would cut the subtree off from the root and make it own
  // itself.
  if (&parent == this || parent.isDescendantOf(*this)) {
    throw SceneError("node '" + path() + "' cannot move under its own subtree ('" + parent.path() + "')");
  }
  if (m_destroying || parent.m_destroying) {
    throw SceneError("node '" + path() + "' cannot move while a node involved is being destroyed");
  }
  // Read before the move, while the layout still follows the old parent.
  const Vec2 world = worldPosition();
  auto& siblings = m_parent->m_children;
  const auto at = siblings.begin() + static_cast<std::ptrdiff_t>(indexInParent());
  // Ownership is taken out before the erase; erasing the slot while it still held the pointer
  // would destroy this node.
  std::unique_ptr<Node> self = std::move(*at);
  siblings.erase(at);
  // The old parent's chain is stamped while m_parent still points to it; the call after the move
  // stamps the new chain.
  m_parent->markSubtreeChanged();
  m_parent = &parent;
  parent.m_children.push_back(std::move(self));
  // The kept layout was relative to the old parent.
  invalidateLayout();
  markSubtreeChanged();
  // Only the position is kept. Rotation and scale stay local values and so follow the new parent.
  if (keepWorldPosition) {
    setWorldPosition(world);
  }
  m_scene->refreshSubtree(*this);
}

// An empty path gives this node, and empty parts are skipped, so "a//b" reads as "a/b". Among
// siblings of the same name the first is followed, without going back to try the others.
Node* Node::find(std::string_view relativePath) const {
  const Node* current = this;
  while (!relativePath.empty() && current) {
    const std::size_t slash = relativePath.find('/');
    const std::string_view part = relativePath.substr(0, slash);
    relativePath = slash == std::string_view::npos ? std::string_view{} : relativePath.substr(slash + 1);
    if (part.empty()) continue;
    const Node* next = nullptr;
    for (const auto& c : current->m_children) {
      if (c->m_name == part) {
        next = c.get();
        break;
      }
    }
    current = next;
  }
  return const_cast<Node*>(current);
}

std::string Node::path() const { return pathFrom(m_scene->root()); }

// The ancestor's own name is left out, which makes the path of the root empty. Names are gathered
// upwards and joined in reverse.
std::string Node::pathFrom(const Node& ancestor) const {
  std::vector<const std::string*> names;
  for (const Node* n = this; n && n != &ancestor; n = n->m_parent) names.push_back(&n->m_name);
  std::string out;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += **it;
  }
  return out;
}

bool Node::isDescendantOf(const Node& other) const {
  for (const Node* n = m_parent; n; n = n->m_parent) {
    if (n == &other) return true;
  }
  return false;
}

// ---- Activation ----

bool Node::activeInHierarchy() const {
  for (const Node* n = this; n; n = n->m_parent) {
    if (!n->m_active) return false;
  }
  return true;
}

void Node::setActive(bool active) {
  if (m_active == active) return;
  m_active = active;
  // What the subtree shows stays the same; whether it shows is its parent's business.
  if (m_parent) {
    m_parent->markSubtreeChanged();
  } else {
    markSubtreeChanged();
  }
  m_scene->refreshSubtree(*this);
}

// ---- Positioning and sizing ----

Rect Node::parentRect() const {
  if (m_parent) return m_parent->rect();
  const Vec2 canvas = m_scene->canvasSize();
  return {0.0f, 0.0f, canvas.x, canvas.y};
}

void Node::updateLayout() const {
  if (m_layoutValid) return;
  const Rect p = parentRect();
  // The size is the anchors' share of the parent plus the size delta: anchors 0 to 1 in a parent
  // 200 wide with a delta of -20 give 180.
  const Vec2 size = (m_anchorMax - m_anchorMin).scaled(p.size()) + m_sizeDelta;
  // The rect is relative to the pivot, which is the local origin: width 180 with pivot 0.5 starts
  // at x = -90.
  m_rect = {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
  const Vec2 low = p.min() + m_anchorMin.scaled(p.size());
  const Vec2 high = p.min() + m_anchorMax.scaled(p.size());
  const Vec2 position = low + (high - low).scaled(m_pivot) + m_anchoredPosition;
  if (m_parent) {
    m_parent->updateLayout();
    m_world3 = m_parent->m_world3 * localTransform(position, m_localEulerAngles, m_localScale);
  } else {
    m_world3 = Transform3::scale(m_scene->scaleFactor()) * localTransform(position, m_localEulerAngles, m_localScale);
  }
  m_world = m_world3.projected();
  m_layoutValid = true;
  // Counts recalculations, so a holder of an older stamp can tell that the layout was worked out
  // again.
  ++m_layoutStamp;
}

void Node::invalidateLayout() {
  // An invalid node has no valid descendants, since updateLayout brings the parent up to date
  // first. That is why the walk can stop here.
  if (!m_layoutValid) return;
  m_layoutValid = false;
  for (const auto& child : m_children) child->invalidateLayout();
}

// A move, turn or scale leaves the node's own drawing and revision alone and stamps from the
// parent up; a change of size also marks its drawing.
void Node::layoutChanged(bool sizeChanged) {
  invalidateLayout();
  if (sizeChanged) {
    // What the node draws is laid out in its rect; its children's rects follow it.
    markDrawingChanged();
  }
  if (m_parent) m_parent->markSubtreeChanged();
}

void Node::setAnchorMin(Vec2 v) {
  if (v == m_anchorMin) return;
  m_anchorMin = v;
  layoutChanged(true);
}

void Node::setAnchorMax(Vec2 v) {
  if (v == m_anchorMax) return;
  m_anchorMax = v;
  layoutChanged(true);
}

void Node::setAnchoredPosition(Vec2 v) {
  if (v == m_anchoredPosition) return;
  m_anchoredPosition = v;
  layoutChanged(false);
}

void Node::setSizeDelta(Vec2 v) {
  if (v == m_sizeDelta) return;
  m_sizeDelta = v;
  layoutChanged(true);
}

void Node::setPivot(Vec2 v) {
  if (v == m_pivot) return;
  m_pivot = v;
  // Counts as a size change although the size stays the same, because the rect's origin shifts
  // with the pivot.
  layoutChanged(true);
}

void Node::setLocalScale(Vec3 v) {
  if (v == m_localScale) return;
  m_localScale = v;
  layoutChanged(false);
}

void Node::setLocalEulerAngles(Vec3 v) {
  if (v == m_localEulerAngles) return;
  m_localEulerAngles = v;
  layoutChanged(false);
}

Rect Node::rect() const {
  updateLayout();
  return m_rect;
}

// Solves the size formula of updateLayout for the delta: 180 wanted in a parent 200 wide with
// anchors 0 to 1 stores -20.
void Node::setSize(Vec2 size) { setSizeDelta(size - (m_anchorMax - m_anchorMin).scaled(parentRect().size())); }

// Repeats the position formula of updateLayout and must stay in step with it, as setWorldPosition
// relies on both agreeing.
Vec2 Node::localPosition() const {
  const Rect p = parentRect();
  const Vec2 low = p.min() + m_anchorMin.scaled(p.size());
  const Vec2 high = p.min() + m_anchorMax.scaled(p.size());
  return low + (high - low).scaled(m_pivot) + m_anchoredPosition;
}

Affine2D Node::worldTransform() const {
  updateLayout();
  return m_world;
}

Vec2 Node::worldPosition() const { return worldTransform().apply({0.0f, 0.0f}); }

void Node::setWorldPosition(Vec2 world) {
  const Affine2D parentToWorld =
      m_parent ? m_parent->worldTransform() : Affine2D::scale({m_scene->scaleFactor(), m_scene->scaleFactor()});
  const std::optional<Affine2D> inverse = parentToWorld.inverse();
  // A parent flattened to nothing, for example by a zero scale, has no inverse; the node then
  // stays where it is.
  if (!inverse) return;
  // The anchored position enters the local position unscaled, so the missing distance can simply
  // be added: local 30, wanted 50 and anchored 5 give 25.
  setAnchoredPosition(m_anchoredPosition + (inverse->apply(world) - localPosition()));
}

std::array<Vec2, 4> Node::worldCorners() const { return worldTransform().corners(rect()); }

std::optional<Vec2> Node::worldToLocal(Vec2 world) const {
  const std::optional<Affine2D> inverse = worldTransform().inverse();
  if (!inverse) return std::nullopt;
  return inverse->apply(world);
}

// False for a transform without an inverse, so a node scaled to zero contains no point.
bool Node::containsWorldPoint(Vec2 world) const {
  const std::optional<Vec2> local = worldToLocal(world);
  return local && rect().contains(*local);
}

// Writes the fields directly and invalidates once at the end instead of once per setter. Parent,
// children, components and id are not copied.
void Node::copyPropertiesFrom(const Node& other) {
  m_name = other.m_name;
  m_active = other.m_active;
  m_raycastTarget = other.m_raycastTarget;
  m_anchorMin = other.m_anchorMin;
  m_anchorMax = other.m_anchorMax;
  m_anchoredPosition = other.m_anchoredPosition;
  m_sizeDelta = other.m_sizeDelta;
  m_pivot = other.m_pivot;
  m_localScale = other.m_localScale;
  m_localEulerAngles = other.m_localEulerAngles;
  invalidateLayout();
  markDrawingChanged();
  if (m_parent) m_parent->markSubtreeChanged();
}

// ---- Change tracking ----

void Node::setSubtreeRevision(std::uint64_t revision) {
  // Stamping every ancestor lets a reader skip a whole subtree whose revision has not moved.
  for (Node* n = this; n; n = n->m_parent) n->m_subtreeRevision = revision;
}

void Node::markDrawingChanged() {
  m_drawingRevision = m_scene->countChange();
  setSubtreeRevision(m_drawingRevision);
}

void Node::markSubtreeChanged() { setSubtreeRevision(m_scene->countChange()); }

// ---- Components ----

Component& Node::attachComponent(std::unique_ptr<Component> component) {
  if (!component) {
    throw SceneError("node '" + path() + "': cannot attach an empty component");
  }
  if (m_destroying) {
    throw SceneError("node '" + path() + "' is being destroyed; no component can be added");
  }
  // The owner is set before the scene hears of the component, so it can already reach its node
  // then.
  component->m_node = this;
  m_components.push_back(std::move(component));
  componentsChanged();
  markDrawingChanged();
  // Refers to the component itself, not its slot in the list, so it stays valid if the scene's
  // call attaches more components.
  Component& added = *m_components.back();
  m_scene->componentAttached(added);
  return added;
}

// A request on any ancestor counts, because destroying that ancestor takes this node with it.
bool Node::destroyRequested() const {
  for (const Node* n = this; n; n = n->m_parent) {
    if (n->m_destroyRequested) return true;
  }
  return false;
}

std::vector<Component*> Node::components() const {
  std::vector<Component*> out;
  out.reserve(m_components.size());
  for (const auto& c : m_components) out.push_back(c.get());
  return out;
}

}  // namespace letrova

namespace letrova {

const std::vector<void*>* Node::keptQuery(std::type_index type, bool includeInactive) const {
  for (const KeptQuery& query : m_keptQueries) {
    if (query.type == type && query.includeInactive == includeInactive) {
      // A result from an older structure counts as missing; its entry stays for keepQuery to
      // overwrite. The pointer leads into m_keptQueries, so use it before the next keepQuery on
      // this node.
      return query.revision == m_scene->structureRevision() ? &query.found : nullptr;
    }
  }
  return nullptr;
}

// Replaces the entry with the same type and flag, so there is at most one per pair. The pointers
// are untyped, and the reader must cast them back to the type asked for.
void Node::keepQuery(std::type_index type, bool includeInactive, std::vector<void*> found) const {
  const std::uint64_t revision = m_scene->structureRevision();
  for (KeptQuery& query : m_keptQueries) {
    if (query.type == type && query.includeInactive == includeInactive) {
      query.revision = revision;
      query.found = std::move(found);
      return;
    }
  }
  m_keptQueries.push_back({type, includeInactive, revision, std::move(found)});
}

}  // namespace letrova
