/*
 * Draws a texture or a plain colour into the node's rect, and tells the renderer which pixels that
 * touches. pictureRect() is the common ground: painting, screenBounds() and opaquePixels() start
 * from it, so the reported boxes follow the picture that is drawn. draw() and drawMaskShape()
 * differ only in the tint they give to paint().
 */
#include "platform/views/ImageView.h"

#include <algorithm>
#include <cmath>

#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"
#include "platform/scene/Node.h"

namespace letrova {

void ImageView::setTexture(gfx::TexturePtr texture) {
  if (texture == m_texture) return;
  m_texture = std::move(texture);
  markDrawingChanged();
}

void ImageView::setFillAmount(float amount) {
  if (amount == m_fillAmount) return;
  m_fillAmount = amount;
  markDrawingChanged();
}

void ImageView::setPreserveAspect(bool on) {
  if (on == m_preserveAspect) return;
  m_preserveAspect = on;
  markDrawingChanged();
}

Rect ImageView::pictureRect() const {
  const Rect rect = node().rect();
  // Without a texture there are no proportions to keep, and a size of zero would make one of the
  // divisions below meaningless.
  if (!m_preserveAspect || !m_texture || m_texture->width() <= 0 || m_texture->height() <= 0 || rect.width <= 0.0f ||
      rect.height <= 0.0f) {
    return rect;
  }
  const float pictureAspect = static_cast<float>(m_texture->width()) / static_cast<float>(m_texture->height());
  const float rectAspect = rect.width / rect.height;
  // A picture wider than the rect takes the full width: 200x100 texels in a 100x100 rect give a
  // height of 50, moved up by 25.
  if (pictureAspect > rectAspect) {
    const float height = rect.width / pictureAspect;
    return {rect.x, rect.y + (rect.height - height) * 0.5f, rect.width, height};
  }
  // Otherwise the height is filled: 100x200 texels in the same rect give a width of 50, moved
  // right by 25.
  const float width = rect.height * pictureAspect;
  return {rect.x + (rect.width - width) * 0.5f, rect.y, width, rect.height};
}

void ImageView::paint(gfx::Painter& painter, const Affine2D& toScreen, Color tint) {
  const Rect rect = pictureRect();
  if (m_texture) {
    painter.drawTexture(*m_texture, rect, toScreen, {tint, m_fillAmount});
  } else {
    // A plain rect is cut by narrowing it, so the left edge stays in place.
    const float fill = std::clamp(m_fillAmount, 0.0f, 1.0f);
    painter.fillRect({rect.x, rect.y, rect.width * fill, rect.height}, toScreen, tint);
  }
}

void ImageView::draw(gfx::Painter& painter, const Affine2D& toScreen, float alpha) {
  Color tint = color();
  tint.a *= alpha;
  paint(painter, toScreen, tint);
}

void ImageView::drawMaskShape(gfx::Painter& painter, const Affine2D& toScreen) {
  // The node's own colour and alpha stay out of this, or a tinted graphic would weaken the mask.
  paint(painter, toScreen, Color::white());
}

std::optional<Rect> ImageView::screenBounds(const Affine2D& toScreen) {
  const Rect rect = pictureRect();
  const float fill = std::clamp(m_fillAmount, 0.0f, 1.0f);
  // Written as negated comparisons so that a NaN size or fill also counts as nothing to draw.
  if (!(rect.width * fill > 0.0f) || !(rect.height > 0.0f)) return std::nullopt;
  return gfx::Painter::bounds({rect.x, rect.y, rect.width * fill, rect.height}, toScreen);
}

std::uint64_t ImageView::contentStamp() const { return m_texture ? m_texture->generation() : 0; }

bool ImageView::drawsNothing(float alpha) const {
  return !(color().a * alpha > 0.0f) || !(std::clamp(m_fillAmount, 0.0f, 1.0f) > 0.0f);
}

std::optional<gfx::PixelRect> ImageView::opaquePixels(const Affine2D& toScreen, float alpha) const {
  // A picture may have transparent texels, and a tilted or turned rect covers no upright box exactly.
  if (m_texture || !(color().a * alpha >= 1.0f) || toScreen.b != 0.0f || toScreen.c != 0.0f) return std::nullopt;
  const Rect rect = pictureRect();
  const float fill = std::clamp(m_fillAmount, 0.0f, 1.0f);
  const Rect box = gfx::Painter::bounds({rect.x, rect.y, rect.width * fill, rect.height}, toScreen);
  // Only the pixels the rect covers whole: the edges are blended with what lies below.
  const double left = std::ceil(static_cast<double>(box.x));
  const double bottom = std::ceil(static_cast<double>(box.y));
  const double right = std::floor(static_cast<double>(box.max().x));
  const double top = std::floor(static_cast<double>(box.max().y));
  // The limit of 1e8 keeps the corners and their differences, at most 2e8, within a 32-bit int for
  // the casts below. Rounding inwards can leave no whole pixel, as for a box from 10.3 to 10.9.
  if (!(right > left) || !(top > bottom) || !std::isfinite(left) || !std::isfinite(bottom) || !std::isfinite(right) ||
      !std::isfinite(top) || std::abs(left) > 1e8 || std::abs(bottom) > 1e8 || std::abs(right) > 1e8 ||
      std::abs(top) > 1e8) {
    return std::nullopt;
  }
  // For example, a box from 10.3 to 20.7 gives left 11 and right 20, a width of 9 pixels.
  return gfx::PixelRect{static_cast<int>(left), static_cast<int>(bottom), static_cast<int>(right - left),
                        static_cast<int>(top - bottom)};
}

void ImageView::bind(ClassBuilder<ImageView>& b) {
  b.inherit<Graphic>();
  b.property("texture", &ImageView::texture, &ImageView::setTexture);
  b.property("fillAmount", &ImageView::fillAmount, &ImageView::setFillAmount);
  b.property("preserveAspect", &ImageView::preserveAspect, &ImageView::setPreserveAspect);
}

}  // namespace letrova
