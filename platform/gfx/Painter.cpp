#include "platform/gfx/Painter.h"

#include "platform/gfx/BoxBlur.h"
#include "platform/gfx/CairoStateGuard.h"
#include "platform/gfx/DrawnPictureCache.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/MaskedFill.h"
#include "platform/gfx/TextCoverage.h"
#include "platform/gfx/TextPaint.h"
#include "platform/gfx/TextureSurfaceCache.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace letrova::gfx {

namespace {

cairo_matrix_t toCairo(const Affine2D& m) {
  // Cairo's members in its own order: xx = a, yx = b, xy = c, yy = d, x0 = tx, y0 = ty.
  cairo_matrix_t matrix;
  cairo_matrix_init(&matrix, m.a, m.b, m.c, m.d, m.tx, m.ty);
  return matrix;
}

double clamp01(float v) { return v > 0.0f ? std::min(static_cast<double>(v), 1.0) : 0.0; }

void setSource(cairo_t* cr, const Color& c) {
  cairo_set_source_rgba(cr, clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a));
}

Rect unite(const Rect& a, const Rect& b) {
  const float left = std::min(a.x, b.x);
  const float bottom = std::min(a.y, b.y);
  const float right = std::max(a.max().x, b.max().x);
  const float top = std::max(a.max().y, b.max().y);
  return {left, bottom, right - left, top - bottom};
}

Rect grow(const Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2.0f * by, r.height + 2.0f * by}; }

// For alpha a (1..254), the straight value of each premultiplied byte c: min(255, (c * 255 + a / 2) / a).
const std::uint8_t* unpremultiplyTable(std::uint32_t a) {
  static const std::vector<std::uint8_t> table = [] {
    std::vector<std::uint8_t> t(256u * 256u, 0);
    for (std::uint32_t alpha = 1; alpha < 256; ++alpha) {
      for (std::uint32_t c = 0; c < 256; ++c) {
        t[alpha * 256u + c] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255u, (c * 255u + alpha / 2u) / alpha));
      }
    }
    return t;
  }();
  return table.data() + a * 256u;
}

}  // namespace

Painter::Painter(int width, int height) : m_width(width), m_height(height) {
  if (width <= 0 || height <= 0) {
    throw GfxError("screen image: invalid size " + std::to_string(width) + " x " + std::to_string(height));
  }
  m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
    const std::string reason = cairo_status_to_string(cairo_surface_status(m_surface));
    cairo_surface_destroy(m_surface);
    throw GfxError("screen image: cannot create " + std::to_string(width) + " x " + std::to_string(height) + ": " +
                   reason);
  }
  m_cr = cairo_create(m_surface);
}

Painter::~Painter() {
  // Unwinds whatever a failed frame left open so that Cairo frees its group surfaces.
  while (!m_stack.empty()) {
    const Entry entry = m_stack.back();
    m_stack.pop_back();
    if (entry != Entry::Clip) {
      cairo_pattern_destroy(cairo_pop_group(m_cr));
    }
    cairo_restore(m_cr);
  }
  for (cairo_pattern_t* mask : m_masks) {
    cairo_pattern_destroy(mask);
  }
  cairo_destroy(m_cr);
  cairo_surface_destroy(m_surface);
}

Affine2D Painter::deviceFrom(const Affine2D& toScreen) const {
  // Screen space has y up from the bottom row; Cairo's rows run downwards from the top.
  return Affine2D{1.0f, 0.0f, 0.0f, -1.0f, 0.0f, static_cast<float>(m_height)} * toScreen;
}

void Painter::setScreenMatrix(const Affine2D& toScreen) {
  const cairo_matrix_t matrix = toCairo(deviceFrom(toScreen));
  cairo_set_matrix(m_cr, &matrix);
}

void Painter::expect(Entry entry, const char* operation) {
  if (m_stack.empty() || m_stack.back() != entry) {
    throw std::logic_error(std::string("Painter::") + operation + " does not match the innermost open " +
                           (m_stack.empty() ? "state (none is open)" : "clip, group or mask"));
  }
  m_stack.pop_back();
}

void Painter::clear(Color color) {
  CairoStateGuard guard(m_cr);
  cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
  setSource(m_cr, color);
  cairo_paint(m_cr);
}

void Painter::fillRect(const Rect& rect, const Affine2D& toScreen, Color color) {
  if (!(color.a > 0.0f) || !(rect.width > 0.0f) || !(rect.height > 0.0f) || !deviceFrom(toScreen).isInvertible()) {
    return;
  }
  CairoStateGuard guard(m_cr);
  setScreenMatrix(toScreen);
  setSource(m_cr, color);
  cairo_rectangle(m_cr, rect.x, rect.y, rect.width, rect.height);
  cairo_fill(m_cr);
}

void Painter::drawTexture(const Texture& texture, const Rect& rect, const Affine2D& toScreen,
                          const ImageDrawOptions& options) {
  const float fill = std::clamp(options.fillAmount, 0.0f, 1.0f);
  if (!(options.tint.a > 0.0f) || !(fill > 0.0f) || !(rect.width > 0.0f) || !(rect.height > 0.0f) ||
      texture.width() == 0 || texture.height() == 0 || !deviceFrom(toScreen).isInvertible()) {
    return;
  }
  // Device pixels per texel along each texture axis: how much the picture is enlarged or shrunk.
  const Affine2D device = deviceFrom(toScreen);
  const Vec2 alongU = device.applyVector({rect.width / static_cast<float>(texture.width()), 0.0f});
  const Vec2 alongV = device.applyVector({0.0f, rect.height / static_cast<float>(texture.height())});
  const double scale = std::min(std::hypot(alongU.x, alongU.y), std::hypot(alongV.x, alongV.y));
  // Bilinear sampling is fast but aliases below half size: shrink from a reduced copy of the picture instead.
  const int level = scale < 0.5 ? static_cast<int>(std::floor(std::log2(1.0 / scale))) : 0;
  cairo_surface_t* surface = TextureSurfaceCache::surfaceFor(texture, toRgba8(options.tint), level);
  const int levelWidth = cairo_image_surface_get_width(surface);
  const int levelHeight = cairo_image_surface_get_height(surface);

  // A picture that lands texel for pixel on whole pixels is copied as it is; anything filtered is drawn once at the
  // size and place it is drawn at and composited from there (DrawnPictureCache.h).
  const bool upright = device.b == 0.0f && device.c == 0.0f;
  const bool oneToOne = level == 0 && std::abs(device.a) * rect.width == static_cast<float>(texture.width()) &&
                        std::abs(device.d) * rect.height == static_cast<float>(texture.height());
  const bool onPixels = device.tx == std::round(device.tx) && device.ty == std::round(device.ty) &&
                        rect.x == std::round(rect.x) && rect.y == std::round(rect.y);
  if (!(upright && oneToOne && onPixels)) {
    DrawnPictureCache::Way way;
    way.tint = toRgba8(options.tint);
    way.tint.a = 255;
    way.level = level;
    way.rect = rect;
    way.fill = fill;
    way.device = device;
    way.pad = scale > 1.25;
    const DrawnPictureCache::Placed drawn = DrawnPictureCache::drawn(texture, surface, way, keptPart());
    if (!drawn.surface) return;
    CairoStateGuard guard(m_cr);
    cairo_identity_matrix(m_cr);
    cairo_set_source_surface(m_cr, drawn.surface, drawn.x, drawn.y);
    cairo_rectangle(m_cr, drawn.x, drawn.y, drawn.width, drawn.height);
    if (options.tint.a >= 1.0f) {
      cairo_fill(m_cr);
    } else {
      cairo_clip(m_cr);
      cairo_paint_with_alpha(m_cr, clamp01(options.tint.a));
    }
    return;
  }

  CairoStateGuard guard(m_cr);
  setScreenMatrix(toScreen);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
  // Local space to texels of the level: the rect's top-left corner is texel (0, 0).
  const double sx = levelWidth / static_cast<double>(rect.width);
  const double sy = levelHeight / static_cast<double>(rect.height);
  cairo_matrix_t toTexels;
  cairo_matrix_init(&toTexels, sx, 0.0, 0.0, -sy, -rect.x * sx, rect.max().y * sy);
  cairo_pattern_set_matrix(pattern, &toTexels);
  // An enlarged picture would fade out over its last texel at the edges; padding keeps them crisp (the path
  // cuts them). Padding costs more in pixman, so pictures drawn at their size or smaller go without.
  cairo_pattern_set_extend(pattern, scale > 1.25 ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
  cairo_set_source(m_cr, pattern);
  cairo_pattern_destroy(pattern);
  cairo_rectangle(m_cr, rect.x, rect.y, rect.width * fill, rect.height);
  if (options.tint.a >= 1.0f) {
    cairo_fill(m_cr);
  } else {
    cairo_clip(m_cr);
    cairo_paint_with_alpha(m_cr, clamp01(options.tint.a));
  }
}

void Painter::drawText(const TextGeometry& geometry, const Affine2D& toScreen, const DropShadow* shadow,
                       const Color* outline) {
  if (geometry.empty() || !geometry.atlas) {
    return;
  }
  const bool outlined = outline != nullptr && !geometry.outlines.empty();
  // The shadow of outlined text is the shadow of the letters with their outline.
  const GlyphImage shape = outlined ? GlyphImage::Outline : GlyphImage::Fill;
  if (shadow != nullptr && shadow->enabled && shadow->color.a > 0.0f) {
    const Affine2D shadowToScreen = toScreen * Affine2D::translation({shadow->offsetX, shadow->offsetY});
    const float blurPixels = shadow->blur * std::hypot(toScreen.a, toScreen.b);
    if (blurPixels >= 0.5f && std::isfinite(blurPixels)) {
      drawBlurredQuads(geometry, shadowToScreen, shadow->color, shape, blurPixels);
    } else {
      drawTextPass(geometry, shadowToScreen, &shadow->color, shape);
    }
  }
  if (outlined && outline->a > 0.0f) {
    drawTextPass(geometry, toScreen, outline, GlyphImage::Outline);
  }
  drawTextPass(geometry, toScreen, nullptr, GlyphImage::Fill);
}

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
    cairo_pattern_destroy(gradient);
  }
  cairo_identity_matrix(m_cr);
  cairo_mask_surface(m_cr, coverage.mask->surface(), coverage.x, coverage.y);
}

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
  if (offsetX != std::round(offsetX) || offsetY != std::round(offsetY)) return false;
  const int dx = static_cast<int>(offsetX), dy = static_cast<int>(offsetY);
  const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
  // The clip as whole-pixel rects (drawing coordinates); anything else goes through Cairo.
  std::vector<PixelRect> clip;
  if (m_stack.empty()) {
    clip.push_back({-dx, -dy, width, height});
  } else {
    CairoStateGuard guard(m_cr);
    cairo_identity_matrix(m_cr);
    cairo_rectangle_list_t* rects = cairo_copy_clip_rectangle_list(m_cr);
    const bool usable = rects->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; usable && i < rects->num_rectangles; ++i) {
      const cairo_rectangle_t& r = rects->rectangles[i];
      clip.push_back(
          {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height)});
      if (r.x != clip.back().x || r.y != clip.back().y || r.width != clip.back().width ||
          r.height != clip.back().height) {
        clip.clear();
        rects->status = CAIRO_STATUS_CLIP_NOT_REPRESENTABLE;
        break;
      }
    }
    const bool whole = rects->status == CAIRO_STATUS_SUCCESS;
    cairo_rectangle_list_destroy(rects);
    if (!whole) return false;
  }
  cairo_surface_t* mask = coverage.mask->surface();
  cairo_surface_flush(target);
  const ArgbPixels pixels{cairo_image_surface_get_data(target), width, height, cairo_image_surface_get_stride(target)};
  const ConstAlphaImage coverageImage{cairo_image_surface_get_data(mask), cairo_image_surface_get_width(mask),
                                      cairo_image_surface_get_height(mask), cairo_image_surface_get_stride(mask)};
  const std::uint32_t solid = premultipliedSolid(color.r, color.g, color.b, color.a);
  for (const PixelRect& r : clip) {
    fillThroughMask(pixels, coverageImage, coverage.x + dx, coverage.y + dy, solid, r.x + dx, r.y + dy,
                    r.x + r.width + dx, r.y + r.height + dy);
  }
  cairo_surface_mark_dirty(target);
  return true;
}

void Painter::drawBlurredQuads(const TextGeometry& geometry, const Affine2D& toScreen, const Color& paint,
                               GlyphImage image, float blurPixels) {
  // The blur spreads ink about three radii (three box passes); the group covers that much around the text.
  const Rect area = grow(bounds(geometry, toScreen), blurPixels * 3.0f);
  pushGroup(area);
  drawTextPass(geometry, toScreen, &paint, image);
  cairo_surface_t* target = cairo_get_group_target(m_cr);
  if (cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE) {
    cairo_surface_flush(target);
    boxBlurPremultiplied(cairo_image_surface_get_data(target), cairo_image_surface_get_width(target),
                         cairo_image_surface_get_height(target), cairo_image_surface_get_stride(target), blurPixels);
    cairo_surface_mark_dirty(target);
  }
  popGroup(1.0f);
}

void Painter::drawQuads(const TextGeometry& geometry, const Affine2D& toScreen, const Color* paint, GlyphImage image) {
  cairo_surface_t* atlasSurface = geometry.atlas->surface();
  const int atlasWidth = geometry.atlas->width();
  const int atlasHeight = geometry.atlas->height();
  const Affine2D device = deviceFrom(toScreen);
  CairoStateGuard guard(m_cr);

  const std::size_t quads = geometry.quadCount();
  for (std::size_t q = 0; q < quads; ++q) {
    const TextVertex* v = &geometry.vertices[q * TextGeometry::kVerticesPerQuad];
    const TextVertex& topLeft = v[0];
    const TextVertex& topRight = v[1];
    const TextVertex& bottomRight = v[2];
    const TextVertex& bottomLeft = v[4];
    std::array<Color, 4> corners{topLeft.color, topRight.color, bottomRight.color, bottomLeft.color};
    if (paint != nullptr) {
      // A shadow or an outline: one colour, its alpha following each vertex's.
      for (Color& c : corners) {
        c = {paint->r, paint->g, paint->b, paint->a * c.a};
      }
    }
    if (std::all_of(corners.begin(), corners.end(), [](const Color& c) { return !(c.a > 0.0f); })) {
      continue;
    }

    // The glyph's image in the atlas, from the texture coordinates of two opposite corners.
    const int sx = std::clamp(static_cast<int>(std::lround(topLeft.u * atlasWidth)), 0, atlasWidth);
    const int sy = std::clamp(static_cast<int>(std::lround(topLeft.v * atlasHeight)), 0, atlasHeight);
    const int ex = std::clamp(static_cast<int>(std::lround(bottomRight.u * atlasWidth)), 0, atlasWidth);
    const int ey = std::clamp(static_cast<int>(std::lround(bottomRight.v * atlasHeight)), 0, atlasHeight);
    const int glyphWidth = ex - sx;
    const int glyphHeight = ey - sy;
    if (glyphWidth <= 0 || glyphHeight <= 0) {
      continue;
    }

    // Glyph pixels (s right, t down from the glyph's top) onto the quad as its vertices now stand.
    const Vec2 origin{topLeft.x, topLeft.y};
    const Vec2 ex1{(topRight.x - topLeft.x) / static_cast<float>(glyphWidth),
                   (topRight.y - topLeft.y) / static_cast<float>(glyphWidth)};
    const Vec2 ey1{(bottomLeft.x - topLeft.x) / static_cast<float>(glyphHeight),
                   (bottomLeft.y - topLeft.y) / static_cast<float>(glyphHeight)};
    Affine2D glyphToDevice = device * Affine2D::fromBasis(origin, ex1, ey1);
    PixelRect source{sx, sy, glyphWidth, glyphHeight};
    if (image == GlyphImage::Outline) {
      if (q >= geometry.outlines.size()) {
        continue;
      }
      // The outline image lies in the same glyph pixel grid, moved by its offset.
      const GlyphOutline& ring = geometry.outlines[q];
      source = ring.atlasRect;
      glyphToDevice =
          glyphToDevice * Affine2D::translation({static_cast<float>(ring.offsetX), static_cast<float>(ring.offsetY)});
      if (source.width <= 0 || source.height <= 0) {
        continue;
      }
    }
    if (!glyphToDevice.isInvertible()) {
      continue;
    }
    const cairo_matrix_t matrix = toCairo(glyphToDevice);
    cairo_set_matrix(m_cr, &matrix);

    const bool uniform = std::all_of(corners.begin(), corners.end(), [&](const Color& c) { return c == corners[0]; });
    cairo_pattern_t* mesh = nullptr;
    if (uniform) {
      setSource(m_cr, corners[0]);
    } else {
      // Per-corner colours (a gradient effect) as one Coons patch over the glyph.
      mesh = cairo_pattern_create_mesh();
      cairo_mesh_pattern_begin_patch(mesh);
      cairo_mesh_pattern_move_to(mesh, 0.0, 0.0);
      cairo_mesh_pattern_line_to(mesh, glyphWidth, 0.0);
      cairo_mesh_pattern_line_to(mesh, glyphWidth, glyphHeight);
      cairo_mesh_pattern_line_to(mesh, 0.0, glyphHeight);
      for (unsigned corner = 0; corner < 4; ++corner) {
        const Color& c = corners[corner];
        cairo_mesh_pattern_set_corner_color_rgba(mesh, corner, clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a));
      }
      cairo_mesh_pattern_end_patch(mesh);
      cairo_set_source(m_cr, mesh);
    }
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

void Painter::pushClip(const Rect& rect, const Affine2D& toScreen) {
  cairo_save(m_cr);
  m_stack.push_back(Entry::Clip);
  if (deviceFrom(toScreen).isInvertible()) {
    setScreenMatrix(toScreen);
    cairo_rectangle(m_cr, rect.x, rect.y, std::max(rect.width, 0.0f), std::max(rect.height, 0.0f));
  } else {
    cairo_identity_matrix(m_cr);
    cairo_rectangle(m_cr, 0.0, 0.0, 0.0, 0.0);
  }
  cairo_clip(m_cr);
  cairo_identity_matrix(m_cr);
}

void Painter::pushClip(const std::vector<PixelRect>& screenRects) {
  cairo_save(m_cr);
  m_stack.push_back(Entry::Clip);
  cairo_identity_matrix(m_cr);
  cairo_new_path(m_cr);
  for (const PixelRect& r : screenRects) {
    if (r.width > 0 && r.height > 0) cairo_rectangle(m_cr, r.x, m_height - r.y - r.height, r.width, r.height);
  }
  // Overlapping rects wind twice; the default rule (non-zero) keeps their union.
  cairo_clip(m_cr);
}

void Painter::drawLayer(const Painter& layer, int x, int y, float alpha) {
  if (!(alpha > 0.0f)) return;
  CairoStateGuard guard(m_cr);
  cairo_identity_matrix(m_cr);
  cairo_surface_flush(layer.m_surface);
  const int top = m_height - y - layer.m_height;
  cairo_set_source_surface(m_cr, layer.m_surface, x, top);
  cairo_rectangle(m_cr, x, top, layer.m_width, layer.m_height);
  if (alpha >= 1.0f) {
    cairo_fill(m_cr);
  } else {
    cairo_clip(m_cr);
    cairo_paint_with_alpha(m_cr, clamp01(alpha));
  }
}

void Painter::popClip() {
  expect(Entry::Clip, "popClip");
  cairo_restore(m_cr);
}

PixelRect Painter::keptPart() const {
  const bool inGroup = std::any_of(m_stack.begin(), m_stack.end(), [](Entry e) { return e != Entry::Clip; });
  if (!inGroup) return {0, 0, m_width, m_height};
  CairoStateGuard guard(m_cr);
  cairo_identity_matrix(m_cr);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  cairo_clip_extents(m_cr, &x1, &y1, &x2, &y2);
  const int left = std::max(0, static_cast<int>(std::floor(x1)));
  const int top = std::max(0, static_cast<int>(std::floor(y1)));
  const int right = std::min(m_width, static_cast<int>(std::ceil(x2)));
  const int bottom = std::min(m_height, static_cast<int>(std::ceil(y2)));
  return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

void Painter::clipToScreenBounds(const Rect& screenBounds) {
  cairo_identity_matrix(m_cr);
  // Whole device pixels around the bounds; Cairo sizes a group by the clip's extents.
  const double left = std::floor(screenBounds.x);
  const double right = std::ceil(screenBounds.max().x);
  const double top = std::floor(m_height - static_cast<double>(screenBounds.max().y));
  const double bottom = std::ceil(m_height - static_cast<double>(screenBounds.y));
  if (std::isfinite(left) && std::isfinite(right) && std::isfinite(top) && std::isfinite(bottom) && right > left &&
      bottom > top) {
    cairo_rectangle(m_cr, left, top, right - left, bottom - top);
  } else {
    cairo_rectangle(m_cr, 0.0, 0.0, 0.0, 0.0);
  }
  cairo_clip(m_cr);
}

void Painter::pushGroup(const Rect& screenBounds) {
  cairo_save(m_cr);
  clipToScreenBounds(screenBounds);
  cairo_push_group(m_cr);
  m_stack.push_back(Entry::Group);
}

void Painter::popGroup(float alpha) {
  expect(Entry::Group, "popGroup");
  cairo_pop_group_to_source(m_cr);
  if (alpha > 0.0f) {
    cairo_paint_with_alpha(m_cr, clamp01(alpha));
  }
  cairo_restore(m_cr);
}

void Painter::beginMask(const Rect& screenBounds) {
  cairo_save(m_cr);
  clipToScreenBounds(screenBounds);
  cairo_push_group(m_cr);
  m_stack.push_back(Entry::MaskGraphic);
}

void Painter::beginMaskedContent() {
  expect(Entry::MaskGraphic, "beginMaskedContent");
  m_masks.push_back(cairo_pop_group(m_cr));
  cairo_push_group(m_cr);
  m_stack.push_back(Entry::MaskContent);
}

void Painter::endMask(float alpha) {
  expect(Entry::MaskContent, "endMask");
  cairo_pattern_t* content = cairo_pop_group(m_cr);
  cairo_pattern_t* mask = m_masks.back();
  m_masks.pop_back();
  if (alpha >= 1.0f) {
    cairo_set_source(m_cr, content);
    cairo_mask(m_cr, mask);
  } else if (alpha > 0.0f) {
    // Cairo's mask takes no opacity of its own: the masked content goes through one more group.
    cairo_push_group(m_cr);
    cairo_set_source(m_cr, content);
    cairo_mask(m_cr, mask);
    cairo_pop_group_to_source(m_cr);
    cairo_paint_with_alpha(m_cr, clamp01(alpha));
  }
  cairo_pattern_destroy(content);
  cairo_pattern_destroy(mask);
  cairo_restore(m_cr);
}

Rect Painter::bounds(const Rect& rect, const Affine2D& toScreen) {
  const std::array<Vec2, 4> corners = toScreen.corners(rect);
  float minX = corners[0].x;
  float maxX = minX;
  float minY = corners[0].y;
  float maxY = minY;
  for (const Vec2& p : corners) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

Rect Painter::bounds(const TextGeometry& geometry, const Affine2D& toScreen, const DropShadow* shadow) {
  const Rect local = geometry.inkBounds();
  Rect box = bounds(local, toScreen);
  if (shadow != nullptr && shadow->enabled) {
    const Rect shadowBox = bounds(local, toScreen * Affine2D::translation({shadow->offsetX, shadow->offsetY}));
    // A blurred shadow spreads about three radii past its glyphs.
    const float spread = std::max(shadow->blur, 0.0f) * 3.0f * std::hypot(toScreen.a, toScreen.b);
    box = unite(box, std::isfinite(spread) ? grow(shadowBox, spread) : shadowBox);
  }
  // Filtering lets ink reach about a pixel past the quads.
  return grow(box, 1.0f);
}

std::shared_ptr<Texture> Painter::readRect(const PixelRect& rect, std::string name) const {
  auto texture = Texture::create(std::max(rect.width, 0), std::max(rect.height, 0), std::move(name));
  cairo_surface_flush(m_surface);
  const unsigned char* data = cairo_image_surface_get_data(m_surface);
  const int stride = cairo_image_surface_get_stride(m_surface);
  std::span<std::uint8_t> out = texture->mutablePixels();
  // The columns of the rect that lie on the image; the others stay transparent black.
  const int firstColumn = std::max(rect.x, 0);
  const int endColumn = std::min(rect.x + texture->width(), m_width);
  for (int ty = 0; ty < texture->height(); ++ty) {
    const int deviceRow = m_height - rect.y - rect.height + ty;
    if (deviceRow < 0 || deviceRow >= m_height || firstColumn >= endColumn) {
      continue;
    }
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(deviceRow) * stride);
    std::uint8_t* dst = &out[(static_cast<std::size_t>(ty) * texture->width() + (firstColumn - rect.x)) * 4u];
    for (int deviceColumn = firstColumn; deviceColumn < endColumn; ++deviceColumn, dst += 4) {
      const std::uint32_t p = row[deviceColumn];
      const std::uint32_t a = p >> 24;
      if (a == 255u) {
        // Opaque: premultiplied and straight are the same (most of a screen, and all of a capture's renders).
        dst[0] = static_cast<std::uint8_t>(p >> 16);
        dst[1] = static_cast<std::uint8_t>(p >> 8);
        dst[2] = static_cast<std::uint8_t>(p);
        dst[3] = 255;
      } else if (a != 0u) {
        // Back to straight alpha, rounding to the nearest byte.
        const std::uint8_t* back = unpremultiplyTable(a);
        dst[0] = back[(p >> 16) & 0xFFu];
        dst[1] = back[(p >> 8) & 0xFFu];
        dst[2] = back[p & 0xFFu];
        dst[3] = static_cast<std::uint8_t>(a);
      }
    }
  }
  return texture;
}

std::shared_ptr<Texture> Painter::toTexture(std::string name) const {
  return readRect({0, 0, m_width, m_height}, std::move(name));
}

const std::uint8_t* Painter::premultipliedData() const {
  cairo_surface_flush(m_surface);
  return cairo_image_surface_get_data(m_surface);
}

int Painter::stride() const { return cairo_image_surface_get_stride(m_surface); }

}  // namespace letrova::gfx
