/*
 * Keeps the shadow's settings and hands them out as one value for the painter, built anew on each
 * call. The setters mark the drawing changed only when a value really differs, so writing the same
 * value costs no redraw.
 */
#include "platform/views/DropShadowEffect.h"

#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"

namespace letrova {

gfx::DropShadow DropShadowEffect::shadow() const {
  return gfx::DropShadow{m_color, m_offset.x, m_offset.y, enabled(), m_blur};
}

void DropShadowEffect::setColor(Color c) {
  if (c == m_color) return;
  m_color = c;
  markDrawingChanged();
}

void DropShadowEffect::setOffset(Vec2 offset) {
  if (offset == m_offset) return;
  m_offset = offset;
  markDrawingChanged();
}

void DropShadowEffect::setBlur(float blur) {
  // Clamped before the comparison, so -3 on a blur of 0 changes nothing; NaN also becomes 0.
  blur = blur > 0.0f ? blur : 0.0f;
  if (blur == m_blur) return;
  m_blur = blur;
  markDrawingChanged();
}

void DropShadowEffect::bind(ClassBuilder<DropShadowEffect>& b) {
  b.property("enabled", &Component::enabled, &Component::setEnabled);
  b.property("color", &DropShadowEffect::color, &DropShadowEffect::setColor);
  b.property("offset", &DropShadowEffect::offset, &DropShadowEffect::setOffset);
  b.property("blur", &DropShadowEffect::blur, &DropShadowEffect::setBlur);
}

}  // namespace letrova
