/*
 * Keeps a graphic's colour and pointer choice, and hands the choice to the node as the graphic is
 * shown or hidden.
 */
#include "platform/views/Graphic.h"

#include "platform/scene/Node.h"

namespace letrova {

void Graphic::setColor(Color color) {
  if (color == m_color) return;
  m_color = color;
  markDrawingChanged();
  colorChanged();
}

void Graphic::setRaycastTarget(bool on) {
  // Kept even while hidden, for onShown() to apply; setting the node's flag then would let an
  // invisible graphic catch the pointer.
  m_raycastTarget = on;
  if (isShown()) node().setRaycastTarget(on);
}

void Graphic::onShown() { node().setRaycastTarget(m_raycastTarget); }

// A hidden or disabled graphic no longer catches the pointer.
void Graphic::onHidden() { node().setRaycastTarget(false); }

std::optional<gfx::PixelRect> Graphic::opaquePixels(const Affine2D&, float) const { return std::nullopt; }

void Graphic::bind(ClassBuilder<Graphic>& b) {
  b.property("enabled", &Component::enabled, &Component::setEnabled);
  b.property("color", &Graphic::color, &Graphic::setColor);
  b.property("raycastTarget", &Graphic::raycastTarget, &Graphic::setRaycastTarget);
}

}  // namespace letrova
