// The painter's text on a vector surface: every pass as the glyphs of the text's fonts, so that a PDF holds the
// text as text (its fonts embedded, the characters extractable), placed through each quad as the glyph images
// would be; the blurred shadow, which has no vector form, as a picture.

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/gfx/CairoStateGuard.h"
#include "platform/gfx/CairoValues.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"

namespace letrova::gfx {

bool Painter::drawTextAsGlyphs(const TextGeometry& geometry, const Affine2D& toScreen, const DropShadow* shadow,
                               const Color* outline) {
  if (!geometry.glyphs || geometry.glyphs->size() != geometry.quadCount()) return false;
  const bool outlined = outline != nullptr && geometry.outlinePixels > 0.0f;
  const float stroke = outlined ? geometry.outlinePixels * 2.0f : 0.0f;
  if (shadow != nullptr && shadow->enabled && shadow->color.a > 0.0f) {
    const Affine2D shadowToScreen = toScreen * Affine2D::translation({shadow->offsetX, shadow->offsetY});
    const float blurPixels = shadow->blur * std::hypot(toScreen.a, toScreen.b);
    if (blurPixels >= 0.5f && std::isfinite(blurPixels)) {
      // A picture of one pixel per unit, drawn as the screen image would draw it, placed where it lies.
      const Rect area = bounds(geometry, shadowToScreen).grown(blurPixels * 3.0f + 1.0f);
      const int left = static_cast<int>(std::floor(area.x));
      const int bottom = static_cast<int>(std::floor(area.y));
      const int width = static_cast<int>(std::ceil(area.max().x)) - left;
      const int height = static_cast<int>(std::ceil(area.max().y)) - bottom;
      if (width > 0 && height > 0) {
        Painter picture(width, height);
        const Affine2D into = Affine2D::translation({-static_cast<float>(left), -static_cast<float>(bottom)});
        picture.drawBlurredQuads(geometry, into * shadowToScreen, shadow->color,
                                 outlined ? GlyphImage::Outline : GlyphImage::Fill, blurPixels);
        drawLayer(picture, left, bottom);
      }
    } else {
      drawGlyphPass(geometry, shadowToScreen, &shadow->color, stroke);
    }
  }
  if (outlined && outline->a > 0.0f) drawGlyphPass(geometry, toScreen, outline, stroke);
  drawGlyphPass(geometry, toScreen, nullptr, 0.0f);
  return true;
}

void Painter::drawGlyphPass(const TextGeometry& geometry, const Affine2D& toScreen, const Color* paint,
                            float strokePixels) {
  const Affine2D device = deviceFrom(toScreen);
  CairoStateGuard guard(m_cr);
  const std::vector<QuadGlyph>& glyphs = *geometry.glyphs;
  for (std::size_t q = 0; q < glyphs.size(); ++q) {
    const QuadGlyph& glyph = glyphs[q];
    if (!glyph.font || glyph.width <= 0 || glyph.height <= 0) continue;
    const TextVertex* v = &geometry.vertices[q * TextGeometry::kVerticesPerQuad];
    const TextVertex& topLeft = v[0];
    const TextVertex& topRight = v[1];
    const TextVertex& bottomLeft = v[4];
    const std::array<Color, 4> corners = geometry.quadCorners(q, paint);
    if (std::all_of(corners.begin(), corners.end(), [](const Color& c) { return !(c.a > 0.0f); })) continue;

    // Glyph image pixels (x right, y down from the image's top-left corner) onto the quad as it now stands.
    const Vec2 origin{topLeft.x, topLeft.y};
    const auto w = static_cast<float>(glyph.width);
    const auto h = static_cast<float>(glyph.height);
    const Vec2 ex{(topRight.x - topLeft.x) / w, (topRight.y - topLeft.y) / w};
    const Vec2 ey{(bottomLeft.x - topLeft.x) / h, (bottomLeft.y - topLeft.y) / h};
    const Affine2D glyphToDevice = device * Affine2D::fromBasis(origin, ex, ey);
    if (!glyphToDevice.isInvertible()) continue;
    const cairo_matrix_t matrix = toCairo(glyphToDevice);
    cairo_set_matrix(m_cr, &matrix);
    cairo_set_font_face(m_cr, glyph.font->cairoFace(glyph.style));
    cairo_set_font_size(m_cr, glyph.pixelSize);

    // Per-corner colours (a gradient effect) as one Coons patch over the glyph image's box.
    cairo_pattern_t* mesh = setCornerSource(m_cr, corners, w, h);
    cairo_glyph_t shown{glyph.glyphId, -static_cast<double>(glyph.left), static_cast<double>(glyph.top)};
    if (strokePixels > 0.0f) {
      cairo_glyph_path(m_cr, &shown, 1);
      cairo_set_line_width(m_cr, strokePixels);
      cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke_preserve(m_cr);
      cairo_fill(m_cr);
    } else if (!glyph.text.empty()) {
      // The characters ride along, so that the text can be found and copied in the page.
      cairo_text_cluster_t cluster{static_cast<int>(glyph.text.size()), 1};
      cairo_show_text_glyphs(m_cr, glyph.text.data(), static_cast<int>(glyph.text.size()), &shown, 1, &cluster, 1,
                             static_cast<cairo_text_cluster_flags_t>(0));
    } else {
      cairo_show_glyphs(m_cr, &shown, 1);
    }
    if (mesh != nullptr) cairo_pattern_destroy(mesh);
  }
}

}  // namespace letrova::gfx
