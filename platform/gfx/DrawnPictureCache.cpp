#include "platform/gfx/DrawnPictureCache.h"

#include "platform/gfx/PictureResampler.h"
#include "platform/gfx/Texture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace letrova::gfx {

namespace {

// Moves on with clearAll(); a cache made in an earlier epoch starts afresh.
// Per thread, as the pictures whose caches it ages belong to the thread that draws them.
thread_local std::uint64_t g_epoch = 0;

// The map from the box's pixels to texels when all of the box lies inside the shown rect (by a margin of a twentieth
// of a pixel, so that Cairo's path would cover each of its pixels wholly), else nothing.
std::optional<TexelMap> boxInside(const Affine2D& toBox, const Rect& shown, const Rect& rect, double sx, double sy,
                                  const PixelRect& box) {
  const double a = toBox.a, b = toBox.b, c = toBox.c, d = toBox.d;
  const double det = a * d - b * c;
  if (!std::isfinite(det) || !(std::abs(det) > 1e-12)) return std::nullopt;
  // Box pixels to local space.
  const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  const double ie = -(ia * toBox.tx + ic * toBox.ty), iff = -(ib * toBox.tx + id * toBox.ty);
  const double scale = std::max({std::abs(a), std::abs(b), std::abs(c), std::abs(d)});
  const double margin = 0.05 / scale;
  for (const double px : {0.0, static_cast<double>(box.width)}) {
    for (const double py : {0.0, static_cast<double>(box.height)}) {
      const double lx = ia * px + ic * py + ie;
      const double ly = ib * px + id * py + iff;
      if (!(lx > shown.x + margin && lx < shown.x + shown.width - margin && ly > shown.y + margin &&
            ly < shown.y + shown.height - margin)) {
        return std::nullopt;
      }
    }
  }
  // Local space to texels: u = sx * (x - rect.x), v = sy * (rect top - y).
  const double top = rect.max().y;
  return TexelMap{sx * ia, -sy * ib, sx * ic, -sy * id, sx * (ie - rect.x), sy * (top - iff)};
}

}  // namespace

DrawnPictureCache::~DrawnPictureCache() { clear(); }

void DrawnPictureCache::clearAll() { ++g_epoch; }

void DrawnPictureCache::clear() {
  for (Entry& entry : m_entries) cairo_surface_destroy(entry.surface);
  m_entries.clear();
}

DrawnPictureCache::Placed DrawnPictureCache::drawn(const Texture& texture, cairo_surface_t* source, const Way& way,
                                                   const PixelRect& limit) {
  if (!texture.m_drawnCache) texture.m_drawnCache = std::make_unique<DrawnPictureCache>();
  DrawnPictureCache& cache = *texture.m_drawnCache;
  if (cache.m_generation != texture.generation() || cache.m_epoch != g_epoch) {
    cache.clear();
    cache.m_generation = texture.generation();
    cache.m_epoch = g_epoch;
  }
  // The whole-pixel part of the map only moves the picture.
  const float wholeX = std::floor(way.device.tx);
  const float wholeY = std::floor(way.device.ty);
  if (!std::isfinite(wholeX) || !std::isfinite(wholeY)) return {};
  Affine2D fraction = way.device;
  fraction.tx -= wholeX;
  fraction.ty -= wholeY;
  const Rect shown{way.rect.x, way.rect.y, way.rect.width * way.fill, way.rect.height};
  const std::array<Vec2, 4> corners = fraction.corners(shown);
  double left = corners[0].x, right = left, top = corners[0].y, bottom = top;
  for (const Vec2& p : corners) {
    left = std::min(left, static_cast<double>(p.x));
    right = std::max(right, static_cast<double>(p.x));
    top = std::min(top, static_cast<double>(p.y));
    bottom = std::max(bottom, static_cast<double>(p.y));
  }
  const double limitLeft = static_cast<double>(limit.x) - wholeX;
  const double limitTop = static_cast<double>(limit.y) - wholeY;
  const double boxLeft = std::max(std::floor(left), limitLeft);
  const double boxTop = std::max(std::floor(top), limitTop);
  const double boxRight = std::min(std::ceil(right), limitLeft + limit.width);
  const double boxBottom = std::min(std::ceil(bottom), limitTop + limit.height);
  if (!(boxRight > boxLeft) || !(boxBottom > boxTop)) return {};
  const PixelRect box{static_cast<int>(boxLeft), static_cast<int>(boxTop), static_cast<int>(boxRight - boxLeft),
                      static_cast<int>(boxBottom - boxTop)};
  const Placed placedAt{nullptr, static_cast<int>(wholeX) + box.x, static_cast<int>(wholeY) + box.y, box.width,
                        box.height};

  for (Entry& e : cache.m_entries) {
    if (e.tint == way.tint && e.level == way.level && e.rect == way.rect && e.fill == way.fill && e.a == fraction.a &&
        e.b == fraction.b && e.c == fraction.c && e.d == fraction.d && e.tx == fraction.tx && e.ty == fraction.ty &&
        e.pad == way.pad && e.box == box) {
      e.lastUse = ++cache.m_useCounter;
      Placed placed = placedAt;
      placed.surface = e.surface;
      return placed;
    }
  }

  // Drawn as the painter draws it straight onto the screen, into a transparent picture of the box.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.width, box.height);
  const Affine2D toBox = Affine2D::translation({-static_cast<float>(box.x), -static_cast<float>(box.y)}) * fraction;
  const int levelWidth = cairo_image_surface_get_width(source);
  const int levelHeight = cairo_image_surface_get_height(source);
  // Local space to texels of the level: the rect's top-left corner is texel (0, 0).
  const double sx = levelWidth / static_cast<double>(way.rect.width);
  const double sy = levelHeight / static_cast<double>(way.rect.height);
  if (const std::optional<TexelMap> map = boxInside(toBox, shown, way.rect, sx, sy, box)) {
    // The box lies wholly inside the rect, so no pixel has an edge of the rect in it: every pixel is the picture's
    // sample, which our resampler computes as Cairo's filter does, several times faster than pixman's transformed
    // fetch.
    cairo_surface_flush(surface);
    cairo_surface_flush(source);
    resamplePicture(
        {cairo_image_surface_get_data(surface), box.width, box.height, cairo_image_surface_get_stride(surface)},
        {cairo_image_surface_get_data(source), levelWidth, levelHeight, cairo_image_surface_get_stride(source)}, *map,
        way.pad ? PictureExtend::Pad : PictureExtend::None);
    cairo_surface_mark_dirty(surface);
  } else {
    cairo_t* cr = cairo_create(surface);
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, toBox.a, toBox.b, toBox.c, toBox.d, toBox.tx, toBox.ty);
    cairo_set_matrix(cr, &matrix);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
    cairo_matrix_t toTexels;
    cairo_matrix_init(&toTexels, sx, 0.0, 0.0, -sy, -way.rect.x * sx, way.rect.max().y * sy);
    cairo_pattern_set_matrix(pattern, &toTexels);
    cairo_pattern_set_extend(pattern, way.pad ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_rectangle(cr, shown.x, shown.y, shown.width, shown.height);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
  }

  if (cache.m_entries.size() >= kMaxEntries) {
    auto oldest = std::min_element(cache.m_entries.begin(), cache.m_entries.end(),
                                   [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    cairo_surface_destroy(oldest->surface);
    cache.m_entries.erase(oldest);
  }
  cache.m_entries.push_back({way.tint, way.level, way.rect, way.fill, fraction.a, fraction.b, fraction.c, fraction.d,
                             fraction.tx, fraction.ty, way.pad, box, surface, ++cache.m_useCounter});
  Placed placed = placedAt;
  placed.surface = surface;
  return placed;
}

}  // namespace letrova::gfx
