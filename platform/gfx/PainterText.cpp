// The painter's text: a text's passes (shadow, outline, letters), each as one coverage where its colours allow, or
// quad by quad from the glyph images.

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/gfx/BoxBlur.h"
#include "platform/gfx/CairoStateGuard.h"
#include "platform/gfx/CairoValues.h"
#include "platform/gfx/MaskedFill.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/TextCoverage.h"
#include "platform/gfx/TextPaint.h"

namespace letrova::gfx {

namespace {

// A quad's image in the atlas and the map from its pixels to the device; the size of the glyph's own image beside it
// (an outline's is larger, and a gradient spans the glyph's).
struct QuadImage {
  PixelRect source;
  Affine2D toDevice;
  int glyphWidth = 0;
  int glyphHeight = 0;
};

// The fill placement is looked up for an outline as well, because the returned glyph size is the
// fill's. A quad whose map to the device cannot be inverted is dropped here, since Cairo puts a
// context into a lasting error state when it is given a singular matrix.
std::optional<QuadImage> quadImage(const TextGeometry& geometry, std::size_t q, const Affine2D& device,
                                   GlyphImage image) {
  const std::optional<GlyphPlacement> glyph = glyphPlacement(geometry, q, GlyphImage::Fill);
  const std::optional<GlyphPlacement> placed = image == GlyphImage::Fill ? glyph : glyphPlacement(geometry, q, image);
  if (!glyph || !placed) return std::nullopt;
  QuadImage out{{placed->sx, placed->sy, placed->width, placed->height}, device * placed->toLocal, glyph->width,
                glyph->height};
  if (!out.toDevice.isInvertible()) return std::nullopt;
  return out;
}

// The geometry without its colour quads: the letters' pass in the vertex colours leaves the emoji to their own.
TextGeometry withoutColorQuads(const TextGeometry& geometry) {
  // Kept quads move up: with colour flags {0, 1, 0}, source quad 2 becomes quad 1 of the result.
  // The arrays that run parallel to the quads must therefore be filtered in the same loop, each
  // guarded by its own size because it may be shorter or empty. The result carries no colour flags
  // of its own.
  TextGeometry plain;
  plain.atlas = geometry.atlas;
  plain.lineCount = geometry.lineCount;
  plain.preferredWidth = geometry.preferredWidth;
  plain.preferredHeight = geometry.preferredHeight;
  plain.outlineReach = geometry.outlineReach;
  for (std::size_t q = 0; q < geometry.quadCount(); ++q) {
    if (q < geometry.colorQuads.size() && geometry.colorQuads[q]) continue;
    const auto first = geometry.vertices.begin() + static_cast<std::ptrdiff_t>(q * TextGeometry::kVerticesPerQuad);
    plain.vertices.insert(plain.vertices.end(), first, first + TextGeometry::kVerticesPerQuad);
    if (q < geometry.outlines.size()) plain.outlines.push_back(geometry.outlines[q]);
    if (q < geometry.quadLetters.size()) plain.quadLetters.push_back(geometry.quadLetters[q]);
  }
  return plain;
}

}  // namespace

// Paints back to front: shadow, outline, letters, then colour quads, so each pass covers the one
// before it. A null colour passed to drawTextPass means the colours stored in the vertices.
void Painter::drawText(const TextGeometry& geometry, const Affine2D& toScreen, const DropShadow* shadow,
                       const Color* outline) {
  if (geometry.empty() || !geometry.atlas) {
    return;
  }
  // A false result from the glyph route falls through to the passes below, which then draw the
  // whole text.
  if (m_vector && drawTextAsGlyphs(geometry, toScreen, shadow, outline)) {
    return;
  }
  // An outline colour without outline images counts as no outline, so the shadow takes the plain
  // letter shape too.
  const bool outlined = outline != nullptr && !geometry.outlines.empty();
  // The shadow of outlined text is the shadow of the letters with their outline.
  const GlyphImage shape = outlined ? GlyphImage::Outline : GlyphImage::Fill;
  if (shadow != nullptr && shadow->enabled && shadow->color.a > 0.0f) {
    // The offset is applied before toScreen, in the text's own units, so it scales and turns with
    // the text.
    const Affine2D shadowToScreen = toScreen * Affine2D::translation({shadow->offsetX, shadow->offsetY});
    // The blur is also given in text units; a uniform scale of 1.5 turns a blur of 4 into 6
    // pixels.
    const float blurPixels = shadow->blur * std::hypot(toScreen.a, toScreen.b);
    // Blurs under half a pixel, and infinite or NaN ones, take the sharp pass instead and need no
    // group.
    if (blurPixels >= 0.5f && std::isfinite(blurPixels)) {
      drawBlurredQuads(geometry, shadowToScreen, shadow->color, shape, blurPixels);
    } else {
      drawTextPass(geometry, shadowToScreen, &shadow->color, shape);
    }
  }
  if (outlined && outline->a > 0.0f) {
    drawTextPass(geometry, toScreen, outline, GlyphImage::Outline);
  }
  if (geometry.atlas->colorSurface() == nullptr || geometry.colorQuads.empty()) {
    drawTextPass(geometry, toScreen, nullptr, GlyphImage::Fill);
    return;
  }
  const TextGeometry letters = withoutColorQuads(geometry);
  // Text made of colour quads alone leaves no letters to draw.
  if (!letters.empty()) drawTextPass(letters, toScreen, nullptr, GlyphImage::Fill);
  drawColorQuads(geometry, toScreen);
}

void Painter::drawColorQuads(const TextGeometry& geometry, const Affine2D& toScreen) {
  const Affine2D device = deviceFrom(toScreen);
  CairoStateGuard guard(m_cr);
  // Quads past the end of colorQuads count as letters, the same rule as in withoutColorQuads, so
  // no quad is drawn by both passes or by neither.
  for (std::size_t q = 0; q < geometry.quadCount() && q < geometry.colorQuads.size(); ++q) {
    if (!geometry.colorQuads[q]) continue;
    // The image brings its own colours, so only the alpha of the quad's first vertex is used.
    const float alpha = geometry.vertices[q * TextGeometry::kVerticesPerQuad].color.a;
    // Written as a negation so that a NaN alpha is skipped too.
    if (!(alpha > 0.0f)) continue;
    const std::optional<QuadImage> placed = quadImage(geometry, q, device, GlyphImage::Fill);
    if (!placed) continue;
    const cairo_matrix_t matrix = toCairo(placed->toDevice);
    // The matrix has to be in place before cairo_set_source, which fixes the pattern to the
    // coordinates current at that moment. From here on one unit is one pixel of the glyph image,
    // with its corner at (0, 0).
    cairo_set_matrix(m_cr, &matrix);
    cairo_surface_t* glyph = cairo_surface_create_for_rectangle(geometry.atlas->colorSurface(), placed->source.x,
                                                                placed->source.y, placed->source.width,
                                                                placed->source.height);
    cairo_pattern_t* pixels = cairo_pattern_create_for_surface(glyph);
    cairo_pattern_set_filter(pixels, CAIRO_FILTER_BILINEAR);
    cairo_set_source(m_cr, pixels);
    cairo_rectangle(m_cr, 0, 0, placed->source.width, placed->source.height);
    cairo_clip(m_cr);
    cairo_paint_with_alpha(m_cr, std::min(alpha, 1.0f));
    cairo_reset_clip(m_cr);
    cairo_pattern_destroy(pixels);
    cairo_surface_destroy(glyph);
  }
}

// TextPaint decides the route: nothing at all, quad by quad, or one coverage for the whole text
// filled with a solid colour or a linear gradient.
void Painter::drawTextPass(const TextGeometry& geometry, const Affine2D& toScreen, const Color* color,
                           GlyphImage image) {
  const TextPaint paint = TextPaint::of(geometry, color);
  if (paint.kind == TextPaint::Kind::Nothing) return;
  if (paint.kind == TextPaint::Kind::PerGlyph) {
    drawQuads(geometry, toScreen, color, image);
    return;
  }
  const Affine2D device = deviceFrom(toScreen);
  if (!device.isInvertible()) return;
  const TextCoverage::Placed coverage = TextCoverage::of(geometry, image, device, keptPart());
  if (!coverage) return;
  // fillCoverage returns false before it has written any pixel, so Cairo can still draw the whole
  // pass below.
  if (paint.kind == TextPaint::Kind::Solid && fillCoverage(coverage, paint.color)) return;
  CairoStateGuard guard(m_cr);
  if (paint.kind == TextPaint::Kind::Solid) {
    setSource(m_cr, paint.color);
  } else {
    // The gradient is given in the text's local space; the source keeps the map it was set under.
    setScreenMatrix(toScreen);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(paint.start.x, paint.start.y, paint.end.x, paint.end.y);
    for (const auto& [offset, c] : {std::pair{0.0, paint.color}, std::pair{1.0, paint.endColor}}) {
      cairo_pattern_add_color_stop_rgba(gradient, offset, clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a));
    }
    cairo_pattern_set_extend(gradient, CAIRO_EXTEND_PAD);
    cairo_set_source(m_cr, gradient);
    // The context holds its own reference to the gradient, so this only gives up the local one.
    cairo_pattern_destroy(gradient);
  }
  // The coverage is already in device pixels, so it is placed without any further map; the source
  // set above is unaffected.
  cairo_identity_matrix(m_cr);
  cairo_mask_surface(m_cr, coverage.mask->surface(), coverage.x, coverage.y);
}

// Writes the solid colour straight into the target's pixels. Every condition that this cannot
// honour returns false before the first write, which is what lets drawTextPass fall back to Cairo.
bool Painter::fillCoverage(const TextCoverage::Placed& coverage, const Color& color) {
  if (!fillThroughMaskIsFast()) return false;
  cairo_surface_t* target = cairo_get_group_target(m_cr);
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32) {
    return false;
  }
  // Drawing coordinates to the target's pixels (a group's surface starts at its box).
  double offsetX = 0, offsetY = 0;
  cairo_surface_get_device_offset(target, &offsetX, &offsetY);
  // Pixels are addressed by whole numbers, so a fractional offset cannot be followed. With a group
  // whose box starts at (40, 25) the offset is (-40, -25), and drawing x 50 lands in column 10.
  if (offsetX != std::round(offsetX) || offsetY != std::round(offsetY)) return false;
  const int dx = static_cast<int>(offsetX), dy = static_cast<int>(offsetY);
  const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
  // The clip as whole-pixel rects (drawing coordinates); anything else goes through Cairo.
  std::vector<PixelRect> clip;
  if (m_stack.empty()) {
    // The whole surface in drawing coordinates; adding dx and dy again below brings its corner
    // back to (0, 0).
    clip.push_back({-dx, -dy, width, height});
  } else {
    CairoStateGuard guard(m_cr);
    // Cairo reports clip rectangles in user space, so the identity matrix is needed to get them in
    // drawing coordinates.
    cairo_identity_matrix(m_cr);
    cairo_rectangle_list_t* rects = cairo_copy_clip_rectangle_list(m_cr);
    const bool usable = rects->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; usable && i < rects->num_rectangles; ++i) {
      const cairo_rectangle_t& r = rects->rectangles[i];
      clip.push_back(
          {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height)});
      // Truncation changes a fractional value, for example 10.5 to 10, and the comparison catches
      // it. The list's status then serves as the failure flag read after the loop.
      if (r.x != clip.back().x || r.y != clip.back().y || r.width != clip.back().width ||
          r.height != clip.back().height) {
        clip.clear();
        rects->status = CAIRO_STATUS_CLIP_NOT_REPRESENTABLE;
        break;
      }
    }
    const bool whole = rects->status == CAIRO_STATUS_SUCCESS;
    cairo_rectangle_list_destroy(rects);
    // A clip that is empty but valid passes this test; the fill loop then runs zero times and the
    // pass counts as done.
    if (!whole) return false;
  }
  cairo_surface_t* mask = coverage.mask->surface();
  // Cairo must finish its pending drawing before the pixels are touched directly, and be told of
  // the change afterwards through cairo_surface_mark_dirty.
  cairo_surface_flush(target);
  const ArgbPixels pixels{cairo_image_surface_get_data(target), width, height, cairo_image_surface_get_stride(target)};
  const ConstAlphaImage coverageImage{cairo_image_surface_get_data(mask), cairo_image_surface_get_width(mask),
                                      cairo_image_surface_get_height(mask), cairo_image_surface_get_stride(mask)};
  const std::uint32_t solid = premultipliedSolid(color.r, color.g, color.b, color.a);
  for (const PixelRect& r : clip) {
    // The mask's position and the clip move by the same offset, and the clip is passed as two
    // corners, not as a size.
    fillThroughMask(pixels, coverageImage, coverage.x + dx, coverage.y + dy, solid, r.x + dx, r.y + dy,
                    r.x + r.width + dx, r.y + r.height + dy);
  }
  cairo_surface_mark_dirty(target);
  return true;
}

void Painter::drawBlurredQuads(const TextGeometry& geometry, const Affine2D& toScreen, const Color& paint,
                               GlyphImage image, float blurPixels) {
  // The blur spreads ink about three radii (three box passes); the group covers that much around the text.
  const Rect area = bounds(geometry, toScreen).grown(blurPixels * 3.0f);
  // The text is drawn sharp into the group, blurred there in place, and only then composited, so
  // what lies beneath stays unblurred. A blur of 6 pixels grows the area by 18 on each side.
  pushGroup(area);
  drawTextPass(geometry, toScreen, &paint, image);
  cairo_surface_t* target = cairo_get_group_target(m_cr);
  if (cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE) {
    cairo_surface_flush(target);
    boxBlurPremultiplied(cairo_image_surface_get_data(target), cairo_image_surface_get_width(target),
                         cairo_image_surface_get_height(target), cairo_image_surface_get_stride(target), blurPixels);
    cairo_surface_mark_dirty(target);
  }
  // The paint's alpha is already in the group's pixels, so the group itself goes on at full
  // opacity.
  popGroup(1.0f);
}

void Painter::drawQuads(const TextGeometry& geometry, const Affine2D& toScreen, const Color* paint, GlyphImage image) {
  cairo_surface_t* atlasSurface = geometry.atlas->surface();
  const Affine2D device = deviceFrom(toScreen);
  CairoStateGuard guard(m_cr);

  const std::size_t quads = geometry.quadCount();
  for (std::size_t q = 0; q < quads; ++q) {
    const std::array<Color, 4> corners = geometry.quadCorners(q, paint);
    // One visible corner is enough to need drawing, since the colours blend across the quad.
    if (std::all_of(corners.begin(), corners.end(), [](const Color& c) { return !(c.a > 0.0f); })) {
      continue;
    }

    const std::optional<QuadImage> placed = quadImage(geometry, q, device, image);
    if (!placed) {
      continue;
    }
    const PixelRect& source = placed->source;
    const Affine2D& glyphToDevice = placed->toDevice;
    const int glyphWidth = placed->glyphWidth;
    const int glyphHeight = placed->glyphHeight;
    const cairo_matrix_t matrix = toCairo(glyphToDevice);
    // Both the corner colours and the glyph mask are read under this matrix, which keeps them
    // aligned in glyph pixels.
    cairo_set_matrix(m_cr, &matrix);

    // Per-corner colours (a gradient effect) as one Coons patch over the glyph.
    cairo_pattern_t* mesh = setCornerSource(m_cr, corners, glyphWidth, glyphHeight);
    cairo_surface_t* glyph =
        cairo_surface_create_for_rectangle(atlasSurface, source.x, source.y, source.width, source.height);
    cairo_pattern_t* coverage = cairo_pattern_create_for_surface(glyph);
    // Glyph images are made at about the drawing scale (TextSettings::rasterScale); bilinear suffices and
    // stays on pixman's fast paths.
    cairo_pattern_set_filter(coverage, CAIRO_FILTER_BILINEAR);
    cairo_mask(m_cr, coverage);
    cairo_pattern_destroy(coverage);
    cairo_surface_destroy(glyph);
    if (mesh != nullptr) {
      cairo_pattern_destroy(mesh);
    }
  }
}

}  // namespace letrova::gfx
