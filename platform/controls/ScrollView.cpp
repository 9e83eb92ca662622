#include "platform/controls/ScrollView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "platform/scene/Node.h"
#include "platform/scene/SceneError.h"

namespace letrova {

namespace {

// Indexed by the enum's value in both directions, so the order must match MovementType.
constexpr std::array<std::string_view, 3> kMovementNames = {"Unrestricted", "Elastic", "Clamped"};

// How far content dragged overStretch past an end of a view of viewSize actually moves: less and less the
// further it goes, never more than the view size.
float rubberDelta(float overStretch, float viewSize) {
  // Guards the division below when the view has no extent.
  if (viewSize <= 0.0f) return 0.0f;
  // With a view of 100, a stretch of 100 gives (1 - 1 / 1.55) * 100, about 35.5. The sign of
  // overStretch is put back at the end.
  return (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize *
         (overStretch < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring from current towards target (velocity is updated); reaches it in about
// smoothTime seconds without overshooting much.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Approximates e^-x by a polynomial, which stays between 0 and 1 for any positive step, so a
  // long frame cannot make the spring blow up. From 10 towards 0 at rest, with smoothTime 0.1 and
  // dt 1/60, x is 0.333, decay about 0.717 and the result about 9.56.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // Never pass the target.
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    velocity = 0.0f;
  }
  return result;
}

// The axis-aligned bounds of four points.
Rect boundsOf(const std::array<Vec2, 4>& points) {
  float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
  for (const Vec2& p : points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

// Lets the loops below treat both axes alike: 0 is x, 1 is y. This overload returns a reference,
// so it can be assigned to.
float& axis(Vec2& v, int i) { return i == 0 ? v.x : v.y; }
float axis(const Vec2& v, int i) { return i == 0 ? v.x : v.y; }

}  // namespace

std::string ScrollView::movementTypeName() const {
  return std::string(kMovementNames[static_cast<std::size_t>(movementType)]);
}

void ScrollView::setMovementTypeName(std::string name) {
  for (std::size_t i = 0; i < kMovementNames.size(); ++i) {
    if (kMovementNames[i] == name) {
      movementType = static_cast<MovementType>(i);
      return;
    }
  }
  // Matching is exact, including case, and movementType keeps its old value when this throws.
  throw SceneError("unknown movement type '" + name + "' (expected Unrestricted, Elastic or Clamped)");
}

// ---- Position ----

Vec2 ScrollView::normalizedPosition() const {
  if (!content) return {};
  const Rect view = viewBounds();
  const Rect c = contentBounds();
  Vec2 out;
  for (int i = 0; i < 2; ++i) {
    const float viewMin = axis(view.min(), i);
    const float contentMin = axis(c.min(), i);
    const float hidden = axis(c.size(), i) - axis(view.size(), i);
    if (hidden <= 0.0f) {
      axis(out, i) = viewMin > contentMin ? 1.0f : 0.0f;
    } else {
      // A view from 0 to 100 over content from -50 to 250 hides 200, so this reads (0 + 50) / 200
      // = 0.25.
      axis(out, i) = (viewMin - contentMin) / hidden;
    }
  }
  return out;
}

void ScrollView::setNormalizedPosition(Vec2 position) {
  Node* c = content.get();
  if (!c) return;
  const Rect view = viewBounds();
  const Rect bounds = contentBounds();
  Vec2 target = c->anchoredPosition();
  for (int i = 0; i < 2; ++i) {
    const float hidden = axis(bounds.size(), i) - axis(view.size(), i);
    // The inverse of normalizedPosition: with 200 hidden and a view starting at 0, 0.25 wants the
    // content's low edge at -50. The distance from the present edge to that one is then added to
    // the anchored position.
    const float wantedMin = axis(view.min(), i) - axis(position, i) * hidden;
    axis(target, i) += wantedMin - axis(bounds.min(), i);
  }
  setContentPosition(target);
}

void ScrollView::setHorizontalNormalizedPosition(float x) { setNormalizedPosition({x, normalizedPosition().y}); }

void ScrollView::setVerticalNormalizedPosition(float y) { setNormalizedPosition({normalizedPosition().x, y}); }

void ScrollView::setContentPosition(Vec2 anchoredPosition) {
  Node* c = content.get();
  if (!c) return;
  Vec2 target = c->anchoredPosition();
  if (horizontal) target.x = anchoredPosition.x;
  if (vertical) target.y = anchoredPosition.y;
  // An unchanged position raises no event, so handlers hear only of real movement.
  if (target == c->anchoredPosition()) return;
  c->setAnchoredPosition(target);
  const Vec2 n = normalizedPosition();
  onValueChanged.fireWith({Argument(n.x), Argument(n.y)}, n);
}

// ---- The frame ----

void ScrollView::advance(float dt) {
  Node* c = content.get();
  if (!c || !isShown() || dt <= 0.0f) return;
  const Vec2 position = c->anchoredPosition();
  if (m_dragging) {
    // The speed of the drag, smoothed over a few frames, is what the content glides on with.
    if (m_hasLastPosition && inertia) {
      const Vec2 speed = (position - m_lastPosition) / dt;
      const float k = std::min(1.0f, dt * 10.0f);
      m_velocity = m_velocity + (speed - m_velocity) * k;
    }
    m_lastPosition = position;
    m_hasLastPosition = true;
    return;
  }
  m_hasLastPosition = false;
  if (glideWheel(dt)) return;

  const Vec2 offset = calculateOffset({});
  if (offset == Vec2{} && m_velocity == Vec2{}) return;
  Vec2 next = position;
  for (int i = 0; i < 2; ++i) {
    if ((i == 0 && !horizontal) || (i == 1 && !vertical)) {
      axis(m_velocity, i) = 0.0f;
      continue;
    }
    float& v = axis(m_velocity, i);
    if (movementType == MovementType::Elastic && axis(offset, i) != 0.0f) {
      const float p = axis(position, i);
      axis(next, i) = smoothDamp(p, p + axis(offset, i), v, elasticity, dt);
      if (std::fabs(v) < 1.0f) v = 0.0f;
    } else if (inertia) {
      v *= std::pow(decelerationRate, dt);
      if (std::fabs(v) < 1.0f) v = 0.0f;
      axis(next, i) += v * dt;
    } else {
      v = 0.0f;
    }
  }
  if (movementType == MovementType::Clamped) {
    const Vec2 back = calculateOffset(next - position);
    next += back;
    if (back.x != 0.0f) m_velocity.x = 0.0f;
    if (back.y != 0.0f) m_velocity.y = 0.0f;
  }
  setContentPosition(next);
}

bool ScrollView::glideWheel(float dt) {
  if (m_wheelLeft == Vec2{}) return false;
  Node& c = *content;
  const float share = 1.0f - std::exp(-dt / kWheelGlideSeconds);
  Vec2 step = m_wheelLeft * share;
  // The last half unit goes at once, so that the glide ends.
  for (int i = 0; i < 2; ++i) {
    if (std::fabs(axis(m_wheelLeft, i) - axis(step, i)) < 0.5f) axis(step, i) = axis(m_wheelLeft, i);
  }
  m_wheelLeft = m_wheelLeft - step;
  // A wheel stops at the ends, as a desktop list does (no pull past them, also in an elastic view).
  if (movementType != MovementType::Unrestricted) {
    const Vec2 back = calculateOffset(step);
    step += back;
    if (back.x != 0.0f) m_wheelLeft.x = 0.0f;
    if (back.y != 0.0f) m_wheelLeft.y = 0.0f;
  }
  setContentPosition(c.anchoredPosition() + step);
  return true;
}

// ---- Pointer ----

bool ScrollView::clipsPointerToRect() const { return true; }

void ScrollView::onHidden() {
  m_dragging = false;
  stopMovement();
}

ScrollView* ScrollView::outerFor(Vec2 movement) const {
  // Only a view that scrolls one way hands over, and only a movement mostly along the other way.
  if (horizontal == vertical) return nullptr;
  // Both comparisons are strict, so an exact diagonal stays with this view.
  const bool across =
      horizontal ? std::fabs(movement.y) > std::fabs(movement.x) : std::fabs(movement.x) > std::fabs(movement.y);
  if (!across) return nullptr;
  for (Node* n = node().parent(); n; n = n->parent()) {
    for (ScrollView* outer : n->getComponents<ScrollView>()) {
      if (outer->isShown() && (horizontal ? outer->vertical : outer->horizontal)) return outer;
    }
  }
  return nullptr;
}

void ScrollView::onBeginDrag(const PointerEvent& event) {
  m_handedTo = outerFor(event.position - event.pressPosition);
  if (ScrollView* outer = m_handedTo.get()) {
    outer->onBeginDrag(event);
    return;
  }
  if (!isShown() || !content) return;
  // From the press, not from where the drag threshold was passed, so the content stays under the finger.
  const auto start = toScrollSpace(event.pressPosition);
  if (!start) return;
  m_pointerStart = *start;
  m_contentStart = content->anchoredPosition();
  stopMovement();
  m_dragging = true;
}

void ScrollView::onDrag(const PointerEvent& event) {
  if (ScrollView* outer = m_handedTo.get()) {
    outer->onDrag(event);
    return;
  }
  if (!m_dragging || !isShown() || !content) return;
  const auto local = toScrollSpace(event.position);
  if (!local) return;
  // Worked out from the start points rather than from the last position, so clamping and rubber
  // banding do not add up, and the content lines up with the finger again when it comes back.
  Vec2 position = m_contentStart + masked(*local - m_pointerStart);
  const Vec2 offset = calculateOffset(position - content->anchoredPosition());
  if (movementType == MovementType::Clamped) {
    position += offset;
  } else if (movementType == MovementType::Elastic) {
    // Past an end the content follows the finger less and less.
    const Rect view = viewBounds();
    // The offset alone would put the content exactly at the end; taking away the rubber part lets
    // some of the stretch remain. Dragged 100 past the end of a view 100 wide, it is moved back by
    // about 64.5.
    if (offset.x != 0.0f) position.x += offset.x - rubberDelta(offset.x, view.width);
    if (offset.y != 0.0f) position.y += offset.y - rubberDelta(offset.y, view.height);
  }
  setContentPosition(position);
}

void ScrollView::onEndDrag(const PointerEvent& event) {
  if (ScrollView* outer = m_handedTo.get()) {
    m_handedTo.reset();
    outer->onEndDrag(event);
    return;
  }
  m_dragging = false;
  // With inertia, the velocity gathered by advance is left in place and becomes the glide.
  if (!inertia) m_velocity = {};
}

void ScrollView::onScroll(const PointerEvent& event) {
  if (ScrollView* outer = outerFor(event.scrollDelta)) {
    outer->onScroll(event);
    return;
  }
  Node* c = content.get();
  if (!isShown() || !c) return;
  // A wheel turned away from the user shows what lies above (or to the left): the content moves down (right).
  Vec2 delta{event.scrollDelta.x, -event.scrollDelta.y};
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0.0f;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0.0f;
  }
  // The movement glides in over the next frames (advance); a turn while one glides adds to what is left.
  m_velocity = {};
  m_wheelLeft = m_wheelLeft + delta * scrollSensitivity;
}

// ---- Geometry ----

Node& ScrollView::viewportNode() const {
  if (Node* v = viewport.get()) return *v;
  return node();
}

// Also used for world corners, as screen and world points are treated as the same space. Content
// without a parent takes the point unchanged.
std::optional<Vec2> ScrollView::toScrollSpace(Vec2 screen) const {
  Node* c = content.get();
  if (!c) return std::nullopt;
  if (Node* parent = c->parent()) return parent->worldToLocal(screen);
  return screen;
}

Rect ScrollView::viewBounds() const {
  std::array<Vec2, 4> corners = viewportNode().worldCorners();
  for (Vec2& p : corners) p = toScrollSpace(p).value_or(p);
  return boundsOf(corners);
}

// Dereferences content without a check, so callers must first make sure that it is set.
Rect ScrollView::contentBounds() const {
  std::array<Vec2, 4> corners = content->worldCorners();
  for (Vec2& p : corners) p = toScrollSpace(p).value_or(p);
  return boundsOf(corners);
}

Vec2 ScrollView::calculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (movementType == MovementType::Unrestricted || !content) return offset;
  const Rect view = viewBounds();
  const Rect c = contentBounds();
  const Vec2 pivot = content->pivot();
  for (int i = 0; i < 2; ++i) {
    if ((i == 0 && !horizontal) || (i == 1 && !vertical)) continue;
    // The edges are tested as if delta were already applied; pass zero to test the present
    // position.
    float lo = axis(c.min(), i) + axis(delta, i);
    float hi = axis(c.max(), i) + axis(delta, i);
    const float excess = axis(view.size(), i) - axis(c.size(), i);
    // Take a view from 0 to 100 and content from 45 to 85 with pivot 0.5: the excess of 60 widens
    // it to 15 to 115, the offset is -15, and it settles at 30 to 70. A pivot of 0 would hold it
    // at the low edge instead.
    if (excess > 0.0f) {
      // Content smaller than the view is held as if it filled the view around its pivot.
      lo -= excess * axis(pivot, i);
      hi += excess * (1.0f - axis(pivot, i));
    }
    const float viewLo = axis(view.min(), i);
    const float viewHi = axis(view.max(), i);
    if (i == 0) {
      if (lo > viewLo) {
        axis(offset, i) = viewLo - lo;
      } else if (hi < viewHi) {
        axis(offset, i) = viewHi - hi;
      }
    } else {
      // Vertical lists start at the top: keep the top edge first.
      if (hi < viewHi) {
        axis(offset, i) = viewHi - hi;
      } else if (lo > viewLo) {
        axis(offset, i) = viewLo - lo;
      }
    }
  }
  return offset;
}

Vec2 ScrollView::masked(Vec2 v) const { return {horizontal ? v.x : 0.0f, vertical ? v.y : 0.0f}; }

void ScrollView::bind(ClassBuilder<ScrollView>& b) {
  b.field("content", &ScrollView::content);
  b.field("viewport", &ScrollView::viewport);
  b.field("horizontal", &ScrollView::horizontal);
  b.field("vertical", &ScrollView::vertical);
  // Goes through the name functions, so an unknown name throws instead of being stored.
  b.property("movementType", &ScrollView::movementTypeName, &ScrollView::setMovementTypeName);
  b.field("elasticity", &ScrollView::elasticity);
  b.field("inertia", &ScrollView::inertia);
  b.field("decelerationRate", &ScrollView::decelerationRate);
  b.field("scrollSensitivity", &ScrollView::scrollSensitivity);
  b.field("onValueChanged", &ScrollView::onValueChanged);
  b.operation("setHorizontalNormalizedPosition", &ScrollView::setHorizontalNormalizedPosition, {"x"});
  b.operation("setVerticalNormalizedPosition", &ScrollView::setVerticalNormalizedPosition, {"y"});
  b.operation("stopMovement", &ScrollView::stopMovement);
}

}  // namespace letrova
