/*
 * Converts between RGB and hue, saturation and value, and keeps a picker's colour, chosen HSV and
 * visuals in step. Pointer input arrives through pickIn and code through the setters; both end in
 * apply, which stores the pair, updates the parts and then raises the event if needed. The HSV is
 * stored beside the colour because RGB cannot give back the hue of a grey or the saturation of
 * black.
 */
#include "platform/controls/ColorPicker.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/AnchorsAlong.h"
#include "platform/scene/Node.h"
#include "platform/views/ImageView.h"

namespace letrova {

// The hue circle is cut into six sectors; in each, one channel is v, one is p, and the third
// slides between them as q (falling) or t (rising). For h = 1/12, s = 1, v = 1 the sector is 0.5,
// so i = 0, f = 0.5, t = 0.5 and the result is the orange (1, 0.5, 0).
Color Hsv::toColor(float alpha) const {
  const float hue = h - std::floor(h);  // 1 wraps to red
  const float sector = hue * 6.0f;
  // For a tiny negative h the subtraction above can round to exactly 1, which makes the sector 6;
  // the cap keeps it in the last case, where f = 1 still gives red.
  const int i = std::min(5, static_cast<int>(sector));
  const float f = sector - static_cast<float>(i);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  switch (i) {
    case 0:
      return {v, t, p, alpha};
    case 1:
      return {q, v, p, alpha};
    case 2:
      return {p, v, t, alpha};
    case 3:
      return {p, q, v, alpha};
    case 4:
      return {t, p, v, alpha};
    default:
      return {v, p, q, alpha};
  }
}

Hsv Hsv::fromColor(const Color& c) {
  const float maxC = std::max({c.r, c.g, c.b});
  const float minC = std::min({c.r, c.g, c.b});
  const float delta = maxC - minC;
  Hsv out;
  out.v = maxC;
  // Black has no largest channel to divide by, so its saturation is set to 0.
  out.s = maxC > 0.0f ? delta / maxC : 0.0f;
  if (delta > 0.0f) {
    float h;
    // The largest channel sets the base (0, 2 or 4 sixths) and the other two shift it by at most
    // one sixth. For (1, 0, 0.5) this gives -0.5, then -1/12, which wraps below to 11/12.
    if (maxC == c.r) {
      h = (c.g - c.b) / delta;
    } else if (maxC == c.g) {
      h = 2.0f + (c.b - c.r) / delta;
    } else {
      h = 4.0f + (c.r - c.g) / delta;
    }
    h /= 6.0f;
    out.h = h < 0.0f ? h + 1.0f : h;
  }
  return out;
}

namespace {

// Where a world point falls in a node's rect, as fractions clamped to 0..1; nothing for a collapsed node.
std::optional<Vec2> fractionIn(const Node& node, Vec2 world) {
  const auto local = node.worldToLocal(world);
  if (!local) return std::nullopt;
  const Rect r = node.rect();
  if (r.width <= 0.0f || r.height <= 0.0f) return std::nullopt;
  return Vec2{std::clamp((local->x - r.x) / r.width, 0.0f, 1.0f), std::clamp((local->y - r.y) / r.height, 0.0f, 1.0f)};
}

// Picking and handle placement both ask this, so they agree on the axis; a square strip counts as
// vertical.
bool stripIsHorizontal(const Node& strip) {
  const Rect r = strip.rect();
  return r.width > r.height;
}

}  // namespace

void ColorPicker::setColor(Color color) { apply(hsvKeepingChoice(color), color, true); }

void ColorPicker::setColorWithoutNotify(Color color) { apply(hsvKeepingChoice(color), color, false); }

Hsv ColorPicker::hsvKeepingChoice(const Color& color) const {
  Hsv hsv = Hsv::fromColor(color);
  // Greys and black carry no hue (and black no saturation): keep what the user chose.
  if (hsv.s == 0.0f || hsv.v == 0.0f) hsv.h = m_hsv.h;
  // Black passes both tests: after h = 0.6 and s = 0.8 it is stored as (0.6, 0.8, 0), so raising
  // the value again brings back the earlier tint.
  if (hsv.v == 0.0f) hsv.s = m_hsv.s;
  return hsv;
}

void ColorPicker::setHsv(Hsv hsv) {
  hsv.h = std::clamp(hsv.h, 0.0f, 1.0f);
  hsv.s = std::clamp(hsv.s, 0.0f, 1.0f);
  hsv.v = std::clamp(hsv.v, 0.0f, 1.0f);
  apply(hsv, hsv.toColor(m_color.a), true);
}

// Leaves m_dragPart alone, so a call from code does not redirect a drag in progress. Where the
// parts overlap, the area wins.
void ColorPicker::pickAt(Vec2 world) {
  if (!interactable) return;
  if (Node* area = hueSaturationArea.get(); area && area->containsWorldPoint(world)) {
    pickIn(Part::Area, world);
  } else if (Node* strip = valueStrip.get(); strip && strip->containsWorldPoint(world)) {
    pickIn(Part::Strip, world);
  }
}

// A colour set through the bound field does not pass through apply, so the HSV is derived from it
// here, without raising the event.
void ColorPicker::onCreated() {
  Hsv hsv = Hsv::fromColor(m_color);
  if (hsv.s == 0.0f || hsv.v == 0.0f) hsv.h = 0.0f;
  m_hsv = hsv;
  updateVisuals();
}

void ColorPicker::onPointerDown(const PointerEvent& pointer) {
  // Cleared before the interactable check, so that a press that is ignored or misses both parts
  // cannot leave an earlier part for the following drags to change.
  m_dragPart = Part::None;
  if (!interactable) return;
  if (Node* area = hueSaturationArea.get(); area && area->containsWorldPoint(pointer.position)) {
    m_dragPart = Part::Area;
  } else if (Node* strip = valueStrip.get(); strip && strip->containsWorldPoint(pointer.position)) {
    m_dragPart = Part::Strip;
  }
  pickIn(m_dragPart, pointer.position);
}

void ColorPicker::onBeginDrag(const PointerEvent& pointer) { pickIn(m_dragPart, pointer.position); }

void ColorPicker::onDrag(const PointerEvent& pointer) { pickIn(m_dragPart, pointer.position); }

void ColorPicker::pickIn(Part part, Vec2 world) {
  if (!interactable) return;
  // Starting from the stored choice keeps what the part does not control: the area leaves the
  // value as it was, the strip the hue and saturation.
  Hsv hsv = m_hsv;
  if (part == Part::Area) {
    Node* area = hueSaturationArea.get();
    const auto f = area ? fractionIn(*area, world) : std::nullopt;
    if (!f) return;
    hsv.h = f->x;
    hsv.s = f->y;
  } else if (part == Part::Strip) {
    Node* strip = valueStrip.get();
    const auto f = strip ? fractionIn(*strip, world) : std::nullopt;
    if (!f) return;
    hsv.v = stripIsHorizontal(*strip) ? f->x : f->y;
  } else {
    return;
  }
  apply(hsv, hsv.toColor(m_color.a), true);
}

void ColorPicker::apply(Hsv hsv, Color color, bool notify) {
  m_hsv = hsv;
  // Change is judged by colour alone: at value 0, dragging in the area moves the handle and stores
  // a new hue, but the colour stays black and no event is raised.
  const bool changed = color != m_color;
  m_color = color;
  updateVisuals();
  if (!changed || !notify) return;
  // Fired last, so a handler that reads color() or hsv() gets the new state.
  onValueChanged.fire(m_color);
}

void ColorPicker::updateVisuals() {
  if (Node* area = hueSaturationArea.get()) {
    if (auto* image = area->getComponent<ImageView>()) image->setColor({m_hsv.v, m_hsv.v, m_hsv.v, 1.0f});
  }
  if (Node* strip = valueStrip.get()) {
    if (auto* image = strip->getComponent<ImageView>()) image->setColor(Hsv{m_hsv.h, m_hsv.s, 1.0f}.toColor());
  }
  if (Node* handle = hueSaturationHandle.get()) {
    handle->setAnchorMin({m_hsv.h, m_hsv.s});
    handle->setAnchorMax({m_hsv.h, m_hsv.s});
  }
  if (Node* handle = valueHandle.get()) {
    Node* strip = valueStrip.get();
    // Without a strip the handle is placed along the vertical axis.
    setAnchorsAlong(*handle, strip && stripIsHorizontal(*strip), m_hsv.v);
  }
}

void ColorPicker::bind(ClassBuilder<ColorPicker>& b) {
  b.field("color", &ColorPicker::m_color);
  b.field("interactable", &ColorPicker::interactable);
  b.field("hueSaturationArea", &ColorPicker::hueSaturationArea);
  b.field("valueStrip", &ColorPicker::valueStrip);
  b.field("hueSaturationHandle", &ColorPicker::hueSaturationHandle);
  b.field("valueHandle", &ColorPicker::valueHandle);
  b.field("onValueChanged", &ColorPicker::onValueChanged);
  b.operation("setColor", &ColorPicker::setColor, {"color"});
}

}  // namespace letrova
