#include "platform/views/ImageView.h"

#include <algorithm>

#include "platform/scene/Node.h"
#include "platform/views/GfxBridge.h"

namespace letrova {

gfx::Rect ImageView::pictureRect() const {
  const gfx::Rect rect = toGfx(node().rect());
  if (!m_preserveAspect || !m_texture || m_texture->width() <= 0 || m_texture->height() <= 0 || rect.width <= 0.0f ||
      rect.height <= 0.0f) {
    return rect;
  }
  const float pictureAspect = static_cast<float>(m_texture->width()) / static_cast<float>(m_texture->height());
  const float rectAspect = rect.width / rect.height;
  if (pictureAspect > rectAspect) {
    const float height = rect.width / pictureAspect;
    return {rect.x, rect.y + (rect.height - height) * 0.5f, rect.width, height};
  }
  const float width = rect.height * pictureAspect;
  return {rect.x + (rect.width - width) * 0.5f, rect.y, width, rect.height};
}

void ImageView::paint(gfx::Painter& painter, const gfx::Affine& toScreen, gfx::Rgba tint) {
  const gfx::Rect rect = pictureRect();
  if (m_texture) {
    painter.drawTexture(*m_texture, rect, toScreen, {tint, m_fillAmount});
  } else {
    const float fill = std::clamp(m_fillAmount, 0.0f, 1.0f);
    painter.fillRect({rect.x, rect.y, rect.width * fill, rect.height}, toScreen, tint);
  }
}

void ImageView::draw(gfx::Painter& painter, const gfx::Affine& toScreen, float alpha) {
  gfx::Rgba tint = toGfx(color());
  tint.a *= alpha;
  paint(painter, toScreen, tint);
}

void ImageView::drawMaskShape(gfx::Painter& painter, const gfx::Affine& toScreen) {
  paint(painter, toScreen, gfx::Rgba::white());
}

std::optional<gfx::Rect> ImageView::screenBounds(const gfx::Affine& toScreen) {
  const gfx::Rect rect = pictureRect();
  const float fill = std::clamp(m_fillAmount, 0.0f, 1.0f);
  if (!(rect.width * fill > 0.0f) || !(rect.height > 0.0f)) return std::nullopt;
  return gfx::Painter::bounds({rect.x, rect.y, rect.width * fill, rect.height}, toScreen);
}

void ImageView::bind(ClassBuilder<ImageView>& b) {
  b.inherit<Graphic>();
  b.property("texture", &ImageView::texture, &ImageView::setTexture);
  b.property("fillAmount", &ImageView::fillAmount, &ImageView::setFillAmount);
  b.property("preserveAspect", &ImageView::preserveAspect, &ImageView::setPreserveAspect);
}

}  // namespace letrova
