/*
 * Turns presses, drags and calls from code into one stored number, and moves the fill and handle
 * nodes to show it. The setters, the range changes and the pointer path all end in set(), which
 * clamps, stores, moves the parts and only then fires the event. A pointer position becomes a
 * distance along the axis of measureNode(), then a fraction, then a value. onPointerDown() leaves
 * a grab offset that later drags subtract, so a press has to come before its drags.
 */
#include "platform/controls/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/AnchorsAlong.h"
#include "platform/scene/Node.h"

namespace letrova {

namespace {

// The coordinate along the slider's axis.
float along(Vec2 v, bool horizontal) { return horizontal ? v.x : v.y; }

// Sets one axis of a vector, keeping the other.
Vec2 withAxis(Vec2 v, bool horizontal, float value) {
  if (horizontal) {
    v.x = value;
  } else {
    v.y = value;
  }
  return v;
}

}  // namespace

void Slider::setValue(float value) { set(value, true); }

void Slider::setValueWithoutNotify(float value) { set(value, false); }

float Slider::normalizedValue() const {
  const float range = m_maxValue - m_minValue;
  if (range == 0.0f) return 0.0f;
  // Works for a reversed range too: with minimum 10, maximum 0 and value 4 this is -6 / -10 = 0.6.
  return std::clamp((m_value - m_minValue) / range, 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float fraction) {
  set(m_minValue + (m_maxValue - m_minValue) * std::clamp(fraction, 0.0f, 1.0f), true);
}

void Slider::setMinValue(float v) {
  m_minValue = v;
  set(m_value, true);
  // set() returns early when the value still fits, but its fraction has moved: 5 in 0..10 sits at
  // 0.5, and at 0.75 once the minimum is -10.
  updateVisuals();
}

void Slider::setMaxValue(float v) {
  m_maxValue = v;
  set(m_value, true);
  updateVisuals();
}

void Slider::setWholeNumbers(bool on) {
  m_wholeNumbers = on;
  set(m_value, true);
}

void Slider::setValueFromPointer(Vec2 world) {
  if (!interactable) return;
  Node& measure = measureNode();
  const auto local = measure.worldToLocal(world);
  if (!local) return;
  const Rect r = measure.rect();
  const float length = horizontal ? r.width : r.height;
  if (length <= 0.0f) return;
  // With r starting at -100 and 200 long, a local position of 50 and a grab offset of 10 give 140,
  // so the fraction is 0.7.
  const float offset = along(*local, horizontal) - along(r.min(), horizontal) - m_grabOffset;
  setNormalizedValue(offset / length);
}

void Slider::onCreated() {
  // The fields arrive in any order; clamp once they are all set.
  set(m_value, false);
  updateVisuals();
}

void Slider::onPointerDown(const PointerEvent& pointer) {
  if (!interactable) return;
  m_grabOffset = 0.0f;
  Node* handle = handleRect.get();
  if (handle && handle->containsWorldPoint(pointer.position)) {
    // A press on the handle grabs it where it was hit instead of centring it under the pointer.
    Node& measure = measureNode();
    const Rect hr = handle->rect();
    // hr is in the handle's own space, so its centre goes through world space to be comparable
    // with the hit point.
    const auto centre = measure.worldToLocal(handle->worldTransform().apply(hr.center()));
    const auto hit = measure.worldToLocal(pointer.position);
    if (centre && hit) m_grabOffset = along(*hit, horizontal) - along(*centre, horizontal);
    return;
  }
  setValueFromPointer(pointer.position);
}

void Slider::onBeginDrag(const PointerEvent& pointer) { setValueFromPointer(pointer.position); }

void Slider::onDrag(const PointerEvent& pointer) { setValueFromPointer(pointer.position); }

float Slider::clampValue(float v) const {
  // Changing the ends one at a time can cross them, and std::clamp needs lo <= hi: going from 0..1
  // to 5..10, the range is briefly 5..1.
  const float lo = std::min(m_minValue, m_maxValue);
  const float hi = std::max(m_minValue, m_maxValue);
  v = std::clamp(v, lo, hi);
  if (m_wholeNumbers) v = std::nearbyint(v);  // halves to even
  return v;
}

void Slider::set(float v, bool notify) {
  const float clamped = clampValue(v);
  if (clamped == m_value) return;
  m_value = clamped;
  updateVisuals();
  if (!notify) return;
  // Last, so that a handler reads the new value and finds the parts already moved.
  onValueChanged.fire(m_value);
}

void Slider::updateVisuals() {
  const float n = normalizedValue();
  if (Node* fill = fillRect.get()) {
    fill->setAnchorMin(withAxis(fill->anchorMin(), horizontal, 0.0f));
    fill->setAnchorMax(withAxis(fill->anchorMax(), horizontal, n));
  }
  if (Node* handle = handleRect.get()) setAnchorsAlong(*handle, horizontal, n);
}

Node& Slider::measureNode() const {
  if (Node* handle = handleRect.get(); handle && handle->parent()) return *handle->parent();
  if (Node* fill = fillRect.get(); fill && fill->parent()) return *fill->parent();
  return node();
}

void Slider::bind(ClassBuilder<Slider>& b) {
  b.field("minValue", &Slider::m_minValue);
  b.field("maxValue", &Slider::m_maxValue);
  b.field("wholeNumbers", &Slider::m_wholeNumbers);
  b.field("value", &Slider::m_value);
  b.field("horizontal", &Slider::horizontal);
  b.field("interactable", &Slider::interactable);
  b.field("fillRect", &Slider::fillRect);
  b.field("handleRect", &Slider::handleRect);
  b.field("onValueChanged", &Slider::onValueChanged);
  b.operation("setValue", &Slider::setValue, {"value"});
  b.operation("setMinValue", &Slider::setMinValue, {"value"});
  b.operation("setMaxValue", &Slider::setMaxValue, {"value"});
}

}  // namespace letrova
