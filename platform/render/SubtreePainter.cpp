#include "platform/render/SubtreePainter.h"

#include <algorithm>

#include "platform/gfx/Painter.h"
#include "platform/render/NodeLook.h"
#include "platform/scene/Node.h"
#include "platform/views/Graphic.h"
#include "platform/views/SoftMask.h"

namespace letrova {

namespace {

std::optional<Rect> unite(const std::optional<Rect>& a, const Rect& b) {
  if (!a) return b;
  const float left = std::min(a->x, b.x);
  const float bottom = std::min(a->y, b.y);
  const float right = std::max(a->max().x, b.max().x);
  const float top = std::max(a->max().y, b.max().y);
  return Rect{left, bottom, right - left, top - bottom};
}

std::optional<Rect> intersect(const std::optional<Rect>& a, const std::optional<Rect>& b) {
  if (!a || !b) return std::nullopt;
  const float left = std::max(a->x, b->x);
  const float bottom = std::max(a->y, b->y);
  const float right = std::min(a->max().x, b->max().x);
  const float top = std::min(a->max().y, b->max().y);
  if (!(right > left) || !(top > bottom)) return std::nullopt;
  return Rect{left, bottom, right - left, top - bottom};
}

Rect moved(const Rect& r, Vec2 by) { return {r.x + by.x, r.y + by.y, r.width, r.height}; }

void addBounds(Node& node, const UiRoot& drawing, std::optional<Rect>& box) {
  if (!node.activeSelf() || isOtherRoot(node, drawing) || !(groupAlphaOf(node) > 0.0f)) return;
  Graphic* graphic = graphicOf(node);
  std::optional<Rect> own = graphic ? graphic->screenBounds(node.worldTransform()) : std::nullopt;
  if (own) box = unite(box, *own);
  // A nested mask with a graphic keeps its children inside that graphic's box, which is already counted.
  if (softMaskOf(node) && graphic) return;
  for (Node* child : node.children()) addBounds(*child, drawing, box);
}

// The screen box of what the subtrees of node's children draw, clipped, or nothing.
std::optional<Rect> childrenBounds(Node& node, const UiRoot& drawing, const Rect& clip) {
  std::optional<Rect> box;
  for (Node* child : node.children()) addBounds(*child, drawing, box);
  return intersect(box, clip);
}

// The box a mask's content is drawn through (screen pixels), or nothing.
std::optional<Rect> contentBox(Node& node, const UiRoot& drawing, const Rect& clip, Graphic* graphic) {
  std::optional<Rect> box = childrenBounds(node, drawing, clip);
  if (graphic) box = intersect(box, graphic->screenBounds(node.worldTransform()));
  return box;
}

// Closes an open soft mask also when drawing its content throws, so that the painter's stack stays balanced.
class MaskScope {
 public:
  MaskScope(gfx::Painter& painter, float alpha) : m_painter(painter), m_alpha(alpha) {}
  MaskScope(const MaskScope&) = delete;
  MaskScope& operator=(const MaskScope&) = delete;
  ~MaskScope() {
    try {
      m_painter.endMask(m_alpha);
    } catch (...) {
      // Only a mismatched stack throws here, and the inner scopes have closed theirs; nothing to add to the error
      // already on its way.
    }
  }

 private:
  gfx::Painter& m_painter;
  float m_alpha;
};

// The same for a group that fades its content.
class GroupScope {
 public:
  GroupScope(gfx::Painter& painter, float alpha) : m_painter(painter), m_alpha(alpha) {}
  GroupScope(const GroupScope&) = delete;
  GroupScope& operator=(const GroupScope&) = delete;
  ~GroupScope() {
    try {
      m_painter.popGroup(m_alpha);
    } catch (...) {
      // As for MaskScope.
    }
  }

 private:
  gfx::Painter& m_painter;
  float m_alpha;
};

}  // namespace

SubtreePainter::SubtreePainter(gfx::Painter& target, const UiRoot& drawing, Vec2 offset)
    : m_target(target),
      m_drawing(drawing),
      m_offset(offset),
      m_clip{-offset.x, -offset.y, static_cast<float>(target.width()), static_cast<float>(target.height())} {}

Affine2D SubtreePainter::place(const Node& node) const {
  const Affine2D world = node.worldTransform();
  if (m_offset == Vec2{}) return world;
  return Affine2D::translation(m_offset) * world;
}

void SubtreePainter::drawNode(Node& node, float alpha) {
  if (!node.activeSelf() || isOtherRoot(node, m_drawing)) return;
  alpha *= groupAlphaOf(node);
  if (!(alpha > 0.0f)) return;
  if (softMaskOf(node)) {
    drawMasked(node, alpha);
    return;
  }
  if (Graphic* graphic = graphicOf(node)) graphic->draw(m_target, place(node), alpha);
  for (Node* child : node.children()) drawNode(*child, alpha);
}

void SubtreePainter::drawMasked(Node& node, float alpha) {
  const SoftMask& mask = *softMaskOf(node);
  Graphic* graphic = graphicOf(node);
  const Affine2D toTarget = place(node);
  if (graphic && mask.showMaskGraphic()) graphic->draw(m_target, toTarget, alpha);

  const float maskAlpha = std::clamp(mask.alpha(), 0.0f, 1.0f);
  if (!(maskAlpha > 0.0f) || node.childCount() == 0) return;
  // Without a graphic the mask limits nothing: at full alpha the children are drawn as they are, otherwise they
  // are faded together as one group (overlapping children do not show through each other).
  if (!graphic && maskAlpha >= 1.0f) {
    for (Node* child : node.children()) drawNode(*child, alpha);
    return;
  }
  const std::optional<Rect> box = contentBox(node, m_drawing, m_clip, graphic);
  if (!box) return;

  if (!graphic) {
    m_target.pushGroup(moved(*box, m_offset));
    GroupScope scope(m_target, maskAlpha);
    for (Node* child : node.children()) drawNode(*child, alpha);
    return;
  }
  m_target.beginMask(moved(*box, m_offset));
  graphic->drawMaskShape(m_target, toTarget);
  m_target.beginMaskedContent();
  MaskScope scope(m_target, maskAlpha);
  for (Node* child : node.children()) drawNode(*child, alpha);
}

std::optional<Rect> SubtreePainter::maskedBounds(Node& node, const UiRoot& drawing, const Rect& clip) {
  const SoftMask& mask = *softMaskOf(node);
  Graphic* graphic = graphicOf(node);
  std::optional<Rect> box;
  if (graphic && mask.showMaskGraphic()) box = intersect(graphic->screenBounds(node.worldTransform()), clip);
  if (!(mask.alpha() > 0.0f) || node.childCount() == 0) return box;
  if (const std::optional<Rect> content = contentBox(node, drawing, clip, graphic)) box = unite(box, *content);
  return box;
}

}  // namespace letrova
