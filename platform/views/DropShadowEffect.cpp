#include "platform/views/DropShadowEffect.h"

#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"

namespace letrova {

gfx::DropShadow DropShadowEffect::shadow() const {
  return gfx::DropShadow{m_color, m_offset.x, m_offset.y, enabled(), m_blur};
}

void DropShadowEffect::bind(ClassBuilder<DropShadowEffect>& b) {
  b.property("enabled", &Component::enabled, &Component::setEnabled);
  b.property("color", &DropShadowEffect::color, &DropShadowEffect::setColor);
  b.property("offset", &DropShadowEffect::offset, &DropShadowEffect::setOffset);
  b.property("blur", &DropShadowEffect::blur, &DropShadowEffect::setBlur);
}

}  // namespace letrova
