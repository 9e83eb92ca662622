#include "platform/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneError.h"

namespace letrova {

namespace {

// A 3D affine transform (3x3 linear part m, translation t). Nodes compose these and project only at the end:
// projecting each level first would lose the depth that a parent's tilt turns back into the screen plane.
struct Transform3 {
  double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  double t[3] = {0, 0, 0};

  Transform3 operator*(const Transform3& r) const {
    Transform3 out;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        out.m[i][j] = m[i][0] * r.m[0][j] + m[i][1] * r.m[1][j] + m[i][2] * r.m[2][j];
      }
      out.t[i] = m[i][0] * r.t[0] + m[i][1] * r.t[1] + m[i][2] * r.t[2] + t[i];
    }
    return out;
  }

  // The orthographic projection onto the screen of the node's z = 0 plane.
  Affine2D projected() const {
    return {static_cast<float>(m[0][0]), static_cast<float>(m[1][0]), static_cast<float>(m[0][1]),
            static_cast<float>(m[1][1]), static_cast<float>(t[0]),    static_cast<float>(t[1])};
  }
};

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

Transform3 worldTransform3(const Node& node) {
  Transform3 parent;
  if (node.parent()) {
    parent = worldTransform3(*node.parent());
  } else {
    const double f = node.scene().scaleFactor();
    parent.m[0][0] = f;
    parent.m[1][1] = f;
    parent.m[2][2] = f;
  }
  return parent * localTransform(node.localPosition(), node.localEulerAngles(), node.localScale());
}

}  // namespace

Node::Node(Scene& scene, Node* parent, std::string name) : m_scene(&scene), m_parent(parent), m_name(std::move(name)) {}

Node::~Node() {
  // Children and components go first while this node still exists for them to look at.
  m_children.clear();
  m_components.clear();
}

// ---- Identity and tree ----

Node& Node::child(int index) const {
  if (index < 0 || index >= childCount()) {
    throw SceneError("node '" + path() + "' has no child " + std::to_string(index) + " (it has " +
                     std::to_string(childCount()) + ")");
  }
  return *m_children[static_cast<std::size_t>(index)];
}

std::vector<Node*> Node::children() const {
  std::vector<Node*> out;
  out.reserve(m_children.size());
  for (const auto& c : m_children) out.push_back(c.get());
  return out;
}

Node& Node::createChild(std::string name) {
  m_children.push_back(std::unique_ptr<Node>(new Node(*m_scene, this, std::move(name))));
  return *m_children.back();
}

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
  const std::size_t to = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings.size()) - 1));
  if (from < to) {
    std::rotate(siblings.begin() + static_cast<std::ptrdiff_t>(from),
                siblings.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                siblings.begin() + static_cast<std::ptrdiff_t>(to) + 1);
  } else if (to < from) {
    std::rotate(siblings.begin() + static_cast<std::ptrdiff_t>(to),
                siblings.begin() + static_cast<std::ptrdiff_t>(from),
                siblings.begin() + static_cast<std::ptrdiff_t>(from) + 1);
  }
}

void Node::setAsLastSibling() {
  if (m_parent) setSiblingIndex(m_parent->childCount() - 1);
}

void Node::setParent(Node& parent, bool keepWorldPosition) {
  if (!m_parent) {
    throw SceneError("the scene root cannot be moved");
  }
  if (&parent == this || parent.isDescendantOf(*this)) {
    throw SceneError("node '" + path() + "' cannot move under its own subtree ('" + parent.path() + "')");
  }
  if (m_destroying || parent.m_destroying) {
    throw SceneError("node '" + path() + "' cannot move while a node involved is being destroyed");
  }
  const Vec2 world = worldPosition();
  auto& siblings = m_parent->m_children;
  const auto at = siblings.begin() + static_cast<std::ptrdiff_t>(indexInParent());
  std::unique_ptr<Node> self = std::move(*at);
  siblings.erase(at);
  m_parent = &parent;
  parent.m_children.push_back(std::move(self));
  if (keepWorldPosition) {
    setWorldPosition(world);
  }
  m_scene->refreshSubtree(*this);
}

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
  m_scene->refreshSubtree(*this);
}

// ---- Positioning and sizing ----

Rect Node::parentRect() const {
  if (m_parent) return m_parent->rect();
  const Vec2 canvas = m_scene->canvasSize();
  return {0.0f, 0.0f, canvas.x, canvas.y};
}

Rect Node::rect() const {
  const Vec2 parentSize = parentRect().size();
  const Vec2 size = (m_anchorMax - m_anchorMin).scaled(parentSize) + m_sizeDelta;
  return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

void Node::setSize(Vec2 size) { m_sizeDelta = size - (m_anchorMax - m_anchorMin).scaled(parentRect().size()); }

Vec2 Node::localPosition() const {
  const Rect p = parentRect();
  const Vec2 low = p.min() + m_anchorMin.scaled(p.size());
  const Vec2 high = p.min() + m_anchorMax.scaled(p.size());
  return low + (high - low).scaled(m_pivot) + m_anchoredPosition;
}

Affine2D Node::worldTransform() const { return worldTransform3(*this).projected(); }

Vec2 Node::worldPosition() const { return worldTransform().apply({0.0f, 0.0f}); }

void Node::setWorldPosition(Vec2 world) {
  const Affine2D parentToWorld =
      m_parent ? m_parent->worldTransform() : Affine2D::scale({m_scene->scaleFactor(), m_scene->scaleFactor()});
  const std::optional<Affine2D> inverse = parentToWorld.inverse();
  if (!inverse) return;
  m_anchoredPosition += inverse->apply(world) - localPosition();
}

std::array<Vec2, 4> Node::worldCorners() const { return worldTransform().corners(rect()); }

std::optional<Vec2> Node::worldToLocal(Vec2 world) const {
  const std::optional<Affine2D> inverse = worldTransform().inverse();
  if (!inverse) return std::nullopt;
  return inverse->apply(world);
}

bool Node::containsWorldPoint(Vec2 world) const {
  const std::optional<Vec2> local = worldToLocal(world);
  return local && rect().contains(*local);
}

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
}

// ---- Components ----

Component& Node::attachComponent(std::unique_ptr<Component> component) {
  if (!component) {
    throw SceneError("node '" + path() + "': cannot attach an empty component");
  }
  if (m_destroying) {
    throw SceneError("node '" + path() + "' is being destroyed; no component can be added");
  }
  component->m_node = this;
  m_components.push_back(std::move(component));
  Component& added = *m_components.back();
  m_scene->componentAttached(added);
  return added;
}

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
