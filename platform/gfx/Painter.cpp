/*
 * Composites rects, textures, layers, clips, groups and soft masks onto a Cairo surface, and reads
 * the resulting pixels back as textures, PNG bytes or raw words. Callers give maps into y-up
 * screen space; deviceFrom adds the flip to Cairo's downward rows, and drawing calls set their own
 * matrix instead of relying on the last one. Every push or begin call pairs a cairo_save with an
 * entry in m_stack, which the closing calls check before they touch Cairo, so the two stacks stay
 * in step. Mask graphics wait in m_masks between beginMaskedContent and endMask. Reading needs an
 * image surface and flushes it first.
 */
#include "platform/gfx/Painter.h"

#include "platform/gfx/PngEncoder.h"
#include "platform/gfx/Unpremultiply.h"

#include "platform/gfx/CairoStateGuard.h"
#include "platform/gfx/CairoValues.h"
#include "platform/gfx/DrawnPictureCache.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/ImageMemory.h"
#include "platform/gfx/TextureSurfaceCache.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace letrova::gfx {

namespace {

// The smallest rect around both. An empty rect still counts as a point: uniting {10, 10, 5, 5}
// with {0, 0, 0, 0} gives {0, 0, 15, 15}, so pass only boxes that really belong to the result.
Rect unite(const Rect& a, const Rect& b) {
  const float left = std::min(a.x, b.x);
  const float bottom = std::min(a.y, b.y);
  const float right = std::max(a.max().x, b.max().x);
  const float top = std::max(a.max().y, b.max().y);
  return {left, bottom, right - left, top - bottom};
}

}  // namespace

Painter::Painter(int width, int height) : m_width(width), m_height(height) {
  if (width <= 0 || height <= 0) {
    throw GfxError("screen image: invalid size " + std::to_string(width) + " x " + std::to_string(height));
  }
  m_surface = createImageSurface(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
    const std::string reason = cairo_status_to_string(cairo_surface_status(m_surface));
    cairo_surface_destroy(m_surface);
    throw GfxError("screen image: cannot create " + std::to_string(width) + " x " + std::to_string(height) + ": " +
                   reason);
  }
  m_cr = cairo_create(m_surface);
}

Painter::Painter(cairo_surface_t* surface, int width, int height, VectorTarget)
    : m_width(width), m_height(height), m_surface(cairo_surface_reference(surface)), m_vector(true) {
  if (width <= 0 || height <= 0) {
    // The initialiser list has already taken a reference, and a constructor that throws does not
    // run the destructor, so each failure path here has to give back by hand what it holds.
    cairo_surface_destroy(m_surface);
    throw GfxError("vector page: invalid size " + std::to_string(width) + " x " + std::to_string(height));
  }
  m_cr = cairo_create(m_surface);
  if (cairo_status(m_cr) != CAIRO_STATUS_SUCCESS) {
    const std::string reason = cairo_status_to_string(cairo_status(m_cr));
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
    throw GfxError("vector page: cannot draw on it: " + reason);
  }
}

std::unique_ptr<Painter> Painter::onVectorSurface(cairo_surface_t* surface, int width, int height) {
  // std::make_unique cannot reach the private constructor, hence the plain new.
  return std::unique_ptr<Painter>(new Painter(surface, width, height, VectorTarget{}));
}

Painter::~Painter() {
  // Unwinds whatever a failed frame left open so that Cairo frees its group surfaces.
  while (!m_stack.empty()) {
    const Entry entry = m_stack.back();
    m_stack.pop_back();
    // Every entry stands for one cairo_save, and every entry but a clip also for one open group.
    // That holds for MaskContent too: its graphic's group was popped when the content began, and
    // its pattern is freed from m_masks below.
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

// With a height of 600, screen y 0 maps to device y 600 and screen y 600 to device y 0. The flip
// stands on the left because it applies after toScreen.
Affine2D Painter::deviceFrom(const Affine2D& toScreen) const {
  // Screen space has y up from the bottom row; Cairo's rows run downwards from the top.
  return Affine2D{1.0f, 0.0f, 0.0f, -1.0f, 0.0f, static_cast<float>(m_height)} * toScreen;
}

// Replaces the current matrix, it does not multiply into it. The map must be invertible: a
// singular matrix puts the Cairo context into an error state that sticks, and all later drawing on
// it would be lost.
void Painter::setScreenMatrix(const Affine2D& toScreen) {
  const cairo_matrix_t matrix = toCairo(deviceFrom(toScreen));
  cairo_set_matrix(m_cr, &matrix);
}

// Also removes the entry on success, so the caller must then undo the matching Cairo state itself.
// It runs before any Cairo call in the closing methods, so a mismatch throws with both stacks
// unchanged.
void Painter::expect(Entry entry, const char* operation) {
  if (m_stack.empty() || m_stack.back() != entry) {
    throw std::logic_error(std::string("Painter::") + operation + " does not match the innermost open " +
                           (m_stack.empty() ? "state (none is open)" : "clip, group or mask"));
  }
  m_stack.pop_back();
}

void Painter::clear(Color color) {
  CairoStateGuard guard(m_cr);
  // SOURCE replaces the pixels, alpha included. With the default OVER, clearing to a transparent
  // colour would change nothing.
  cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
  setSource(m_cr, color);
  cairo_paint(m_cr);
}

void Painter::fillRect(const Rect& rect, const Affine2D& toScreen, Color color) {
  // The comparisons are written as !(x > 0) so that NaN is turned away together with zero and
  // negative values.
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
  // The more strongly shrunk axis decides the level. 400 texels over 100 pixels give scale 0.25
  // and level 2; a scale of 0.3 gives log2(3.33) = 1.74, so level 1. From 0.5 upwards the level is
  // 0.
  const double scale = std::min(std::hypot(alongU.x, alongU.y), std::hypot(alongV.x, alongV.y));
  // Bilinear sampling is fast but aliases below half size: shrink from a reduced copy of the picture instead.
  // A vector page keeps the picture at its full size: the printer or the viewer scales it.
  const int level = scale < 0.5 && !m_vector ? static_cast<int>(std::floor(std::log2(1.0 / scale))) : 0;
  cairo_surface_t* surface = TextureSurfaceCache::surfaceFor(texture, toRgba8(options.tint), level);
  const int levelWidth = cairo_image_surface_get_width(surface);
  const int levelHeight = cairo_image_surface_get_height(surface);

  // A picture that lands texel for pixel on whole pixels is copied as it is; anything filtered is drawn once at the
  // size and place it is drawn at and composited from there (DrawnPictureCache.h).
  const bool upright = device.b == 0.0f && device.c == 0.0f;
  // deviceFrom makes device.d negative for an upright picture, hence the absolute values. 64
  // texels on a rect 32 wide under a scale of 2 match, as 2 * 32 = 64. The comparison is exact, so
  // the slightest difference goes to the filtered path.
  const bool oneToOne = level == 0 && std::abs(device.a) * rect.width == static_cast<float>(texture.width()) &&
                        std::abs(device.d) * rect.height == static_cast<float>(texture.height());
  const bool onPixels = device.tx == std::round(device.tx) && device.ty == std::round(device.ty) &&
                        rect.x == std::round(rect.x) && rect.y == std::round(rect.y);
  if (!(upright && oneToOne && onPixels) && !m_vector) {
    DrawnPictureCache::Way way;
    way.tint = toRgba8(options.tint);
    // Opacity stays out of the request and is applied when the result is composited below, so a
    // picture that is fading asks for the same drawing at every step.
    way.tint.a = 255;
    way.level = level;
    way.rect = rect;
    way.fill = fill;
    way.device = device;
    way.pad = scale > 1.25;
    const DrawnPictureCache::Placed drawn = DrawnPictureCache::drawn(texture, surface, way, keptPart());
    if (!drawn.surface) return;
    CairoStateGuard guard(m_cr);
    // The placement that comes back is in device pixels, so the local map must not apply to it
    // again.
    cairo_identity_matrix(m_cr);
    cairo_set_source_surface(m_cr, drawn.surface, drawn.x, drawn.y);
    cairo_rectangle(m_cr, drawn.x, drawn.y, drawn.width, drawn.height);
    if (options.tint.a >= 1.0f) {
      cairo_fill(m_cr);
    } else {
      // cairo_fill takes no opacity, so a translucent picture clips to its box and paints with
      // alpha instead.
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
  cairo_pattern_set_extend(pattern, scale > 1.25 && !m_vector ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
  cairo_set_source(m_cr, pattern);
  // The context holds its own reference once the pattern is its source; this drops ours.
  cairo_pattern_destroy(pattern);
  // fill shortens the path but not the pattern, which is what cuts the picture without squeezing
  // it: at 0.25 a rect 200 wide shows its left 50 units.
  cairo_rectangle(m_cr, rect.x, rect.y, rect.width * fill, rect.height);
  if (options.tint.a >= 1.0f) {
    cairo_fill(m_cr);
  } else {
    cairo_clip(m_cr);
    cairo_paint_with_alpha(m_cr, clamp01(options.tint.a));
  }
}

void Painter::pushClip(const Rect& rect, const Affine2D& toScreen) {
  cairo_save(m_cr);
  m_stack.push_back(Entry::Clip);
  if (deviceFrom(toScreen).isInvertible()) {
    setScreenMatrix(toScreen);
    // Cairo accepts a negative width and extends the rect to the left, so x 10 with width -5 would
    // let 5 to 10 through. Clamping makes such a rect hide everything.
    cairo_rectangle(m_cr, rect.x, rect.y, std::max(rect.width, 0.0f), std::max(rect.height, 0.0f));
  } else {
    // A map that flattens the rect leaves nothing visible. An empty clip expresses that without
    // giving Cairo a singular matrix, and the matching popClip still finds its entry.
    cairo_identity_matrix(m_cr);
    cairo_rectangle(m_cr, 0.0, 0.0, 0.0, 0.0);
  }
  cairo_clip(m_cr);
  // Cairo has already fixed the clip in device space, so resetting the matrix does not move it.
  cairo_identity_matrix(m_cr);
}

void Painter::pushClip(const std::vector<PixelRect>& screenRects) {
  cairo_save(m_cr);
  m_stack.push_back(Entry::Clip);
  cairo_identity_matrix(m_cr);
  // cairo_save does not set the current path aside, so leftovers would join the clip. If no rect
  // below has an area, the path stays empty and everything is hidden until popClip.
  cairo_new_path(m_cr);
  for (const PixelRect& r : screenRects) {
    // From the lower edge to the top row: in an image 600 high, y 10 with height 50 covers device
    // rows 540 to 589.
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
  // The layer's top row in device space: a layer 200 high at y 100 in an image 600 high starts at
  // row 300.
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

void Painter::copyLayer(const Painter& layer, int x, int y) {
  CairoStateGuard guard(m_cr);
  cairo_identity_matrix(m_cr);
  cairo_surface_flush(layer.m_surface);
  const int top = m_height - y - layer.m_height;
  // Transparent pixels of the layer erase what lies beneath them, where drawLayer would let it
  // show through. The rectangle keeps the replacement to the layer's extent.
  cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(m_cr, layer.m_surface, x, top);
  cairo_rectangle(m_cr, x, top, layer.m_width, layer.m_height);
  cairo_fill(m_cr);
}

void Painter::popClip() {
  expect(Entry::Clip, "popClip");
  cairo_restore(m_cr);
}

PixelRect Painter::keptPart() const {
  // Clips alone do not count as a group, so under them the whole image is returned.
  const bool inGroup = std::any_of(m_stack.begin(), m_stack.end(), [](Entry e) { return e != Entry::Clip; });
  if (!inGroup) return {0, 0, m_width, m_height};
  CairoStateGuard guard(m_cr);
  cairo_identity_matrix(m_cr);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  cairo_clip_extents(m_cr, &x1, &y1, &x2, &y2);
  // Rounded outwards so that partly covered pixels are kept: extents from 10.2 to 20.1 become 10
  // to 21. Clips pushed inside the group narrow them as well. A box wholly off the image comes out
  // with size 0, not a negative one.
  const int left = std::max(0, static_cast<int>(std::floor(x1)));
  const int top = std::max(0, static_cast<int>(std::floor(y1)));
  const int right = std::min(m_width, static_cast<int>(std::ceil(x2)));
  const int bottom = std::min(m_height, static_cast<int>(std::ceil(y2)));
  return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

// Adds to the current clip and leaves the identity matrix set, so callers save the state first and
// their closing call restores it.
void Painter::clipToScreenBounds(const Rect& screenBounds) {
  cairo_identity_matrix(m_cr);
  // Whole device pixels around the bounds; Cairo sizes a group by the clip's extents.
  const double left = std::floor(screenBounds.x);
  const double right = std::ceil(screenBounds.max().x);
  const double top = std::floor(m_height - static_cast<double>(screenBounds.max().y));
  const double bottom = std::ceil(m_height - static_cast<double>(screenBounds.y));
  // Infinite bounds would pass the size comparisons, so finiteness is tested separately. Unusable
  // bounds give an empty clip instead of an early return, which keeps the caller's group and its
  // later pop in balance.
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
  // Has to come before cairo_push_group, which takes the group's size from the clip in force at
  // that moment.
  clipToScreenBounds(screenBounds);
  cairo_push_group(m_cr);
  m_stack.push_back(Entry::Group);
}

void Painter::popGroup(float alpha) {
  expect(Entry::Group, "popGroup");
  // The group is popped even when alpha is 0 and nothing is painted; otherwise the restore below
  // would not match the save in pushGroup.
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
  // The popped pattern is ours to free, and endMask does so. Popping brings back the clip set in
  // beginMask, so the content's group gets the same bounds as the graphic's. Keeping the patterns
  // as a stack lets masks nest.
  m_masks.push_back(cairo_pop_group(m_cr));
  cairo_push_group(m_cr);
  m_stack.push_back(Entry::MaskContent);
}

void Painter::endMask(float alpha) {
  expect(Entry::MaskContent, "endMask");
  cairo_pattern_t* content = cairo_pop_group(m_cr);
  // The innermost mask is the right one: masks opened inside the content must have ended before
  // expect lets this call through.
  cairo_pattern_t* mask = m_masks.back();
  m_masks.pop_back();
  // At alpha 0 neither branch draws, but the patterns and the saved state are still released
  // below. Otherwise the factors multiply: content alpha 0.8 under mask alpha 0.5 with alpha 0.5
  // adds at 0.2.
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
  // All four corners are needed because a rotation can make any of them the extreme: a 2 x 2
  // square turned by 45 degrees needs a box about 2.83 wide.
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
    // The offset is applied in local space, before toScreen, so the shadow's displacement turns
    // and scales with the text.
    const Rect shadowBox = bounds(local, toScreen * Affine2D::translation({shadow->offsetX, shadow->offsetY}));
    // A blurred shadow spreads about three radii past its glyphs.
    const float spread = std::max(shadow->blur, 0.0f) * 3.0f * std::hypot(toScreen.a, toScreen.b);
    box = unite(box, std::isfinite(spread) ? shadowBox.grown(spread) : shadowBox);
  }
  // Filtering lets ink reach about a pixel past the quads.
  return box.grown(1.0f);
}

std::shared_ptr<Texture> Painter::readRect(const PixelRect& rect, std::string name) const {
  if (m_vector) throw GfxError("a vector page has no pixels to read");
  auto texture = Texture::create(std::max(rect.width, 0), std::max(rect.height, 0), std::move(name));
  cairo_surface_flush(m_surface);
  const unsigned char* data = cairo_image_surface_get_data(m_surface);
  const int stride = cairo_image_surface_get_stride(m_surface);
  std::span<std::uint8_t> out = texture->mutablePixels();
  // The columns of the rect that lie on the image; the others stay transparent black.
  const int firstColumn = std::max(rect.x, 0);
  const int endColumn = std::min(rect.x + texture->width(), m_width);
  for (int ty = 0; ty < texture->height(); ++ty) {
    // Texture row 0 is the rect's top row: for y 10 and height 50 in an image 600 high, ty 0 reads
    // device row 540 and ty 49 row 589.
    const int deviceRow = m_height - rect.y - rect.height + ty;
    // Must come before dst is formed: for a rect wholly left of the image the column offset can
    // exceed the texture's width and index past its pixels.
    if (deviceRow < 0 || deviceRow >= m_height || firstColumn >= endColumn) {
      continue;
    }
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(deviceRow) * stride);
    // Skips the texels left of the image: with rect.x -3 the first image column lands in texel 3.
    std::uint8_t* dst = &out[(static_cast<std::size_t>(ty) * texture->width() + (firstColumn - rect.x)) * 4u];
    unpremultiplyRow(row + firstColumn, dst, endColumn - firstColumn);
  }
  return texture;
}

std::vector<std::uint8_t> Painter::encodePngRect(const PixelRect& rect, int threads, const std::string& name) const {
  if (m_vector) throw GfxError("a vector page has no pixels to read");
  // The encoder below reads straight from the surface's memory, so the rect has to lie wholly on
  // the image. Empty rects take the texture path too.
  const bool inside = rect.width > 0 && rect.height > 0 && rect.x >= 0 && rect.y >= 0 &&
                      rect.x + rect.width <= m_width && rect.y + rect.height <= m_height;
  // A rect reaching past the image reads its outside as transparent black: through a texture, as readRect does.
  if (!inside) return readRect(rect, name)->encodePng(threads);
  cairo_surface_flush(m_surface);
  const int stride = cairo_image_surface_get_stride(m_surface);
  // Points at the rect's top-left pixel, 4 bytes per pixel. The surface's stride goes along
  // because the next row of the rect starts one full image row further on.
  const unsigned char* top = cairo_image_surface_get_data(m_surface) +
                             static_cast<std::ptrdiff_t>(m_height - rect.y - rect.height) * stride +
                             static_cast<std::ptrdiff_t>(rect.x) * 4;
  PngEncodeOptions options;
  options.threads = threads;
  return PngEncoder::encodePremultiplied(rect.width, rect.height, top, static_cast<std::size_t>(stride), name,
                                         options);
}

std::shared_ptr<Texture> Painter::toTexture(std::string name) const {
  return readRect({0, 0, m_width, m_height}, std::move(name));
}

const std::uint8_t* Painter::premultipliedData() const {
  if (m_vector) throw GfxError("a vector page has no pixels to read");
  // Cairo requires a flush before its pixel memory is read directly, so that pending drawing has
  // reached it.
  cairo_surface_flush(m_surface);
  return cairo_image_surface_get_data(m_surface);
}

int Painter::stride() const {
  if (m_vector) return 0;
  return cairo_image_surface_get_stride(m_surface);
}

}  // namespace letrova::gfx
