#include "platform/gfx/TextCoverage.h"

#include "platform/gfx/CoverageResampler.h"
#include "platform/gfx/GlyphAtlas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <mutex>
#include <optional>

namespace letrova::gfx {

namespace {

// A few dozen texts are on screen at once; their masks are small next to the screen image.
constexpr std::size_t kMostCoverages = 96;
constexpr std::size_t kMostBytes = 48u * 1024u * 1024u;

// What decides a coverage's pixels.
struct Key {
  const GlyphAtlas* atlas = nullptr;
  GlyphImage image = GlyphImage::Fill;
  // Per quad: the positions of its top-left, top-right and bottom-left corners and the texture coordinates of its
  // top-left and bottom-right corners, the values the glyph is drawn from; for outlines also the outline's atlas
  // rect and offset.
  std::vector<float> quads;
  // The map to device pixels without its whole-pixel part.
  float a = 0, b = 0, c = 0, d = 0, tx = 0, ty = 0;
  // The kept part, relative to the whole-pixel part of the map.
  PixelRect box;

  bool operator==(const Key& o) const {
    return atlas == o.atlas && image == o.image && a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx &&
           ty == o.ty && box == o.box && quads == o.quads;
  }
};

struct CoverageEntry {
  Key key;
  std::shared_ptr<const GlyphAtlas> atlas;  // keeps the atlas (and so the key's pointer) alive
  std::shared_ptr<const TextCoverage> coverage;
  std::size_t bytes = 0;
};

}  // namespace

// The shared cache, most recently used first. Renderers on several threads share it, under its lock; what it holds
// is never changed once made.
class TextCoverageCache {
 public:
  static TextCoverageCache& shared() {
    // One per thread: each thread that draws (the UI thread, or a batch render's editor) keeps its own.
    thread_local TextCoverageCache cache;
    return cache;
  }

  std::shared_ptr<const TextCoverage> find(const Key& key) {
    const std::lock_guard<std::mutex> hold(m_lock);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
      if (it->key == key) {
        m_entries.splice(m_entries.begin(), m_entries, it);
        return it->coverage;
      }
    }
    return nullptr;
  }

  void add(CoverageEntry entry) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_bytes += entry.bytes;
    m_entries.push_front(std::move(entry));
    while (m_entries.size() > 1 && (m_entries.size() > kMostCoverages || m_bytes > kMostBytes)) {
      m_bytes -= m_entries.back().bytes;
      m_entries.pop_back();
    }
  }

  void clear() {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_entries.clear();
    m_bytes = 0;
  }

 private:
  std::mutex m_lock;
  std::list<CoverageEntry> m_entries;
  std::size_t m_bytes = 0;
};

TextCoverage::~TextCoverage() {
  if (m_surface) cairo_surface_destroy(m_surface);
}

void TextCoverage::clearCache() { TextCoverageCache::shared().clear(); }

TextCoverage::Placed TextCoverage::of(const TextGeometry& geometry, GlyphImage image, const Affine2D& device,
                                      const PixelRect& limit) {
  if (geometry.empty() || !geometry.atlas) return {};
  const GlyphAtlas& atlas = *geometry.atlas;
  // The whole-pixel part of the map moves the mask; only the rest decides its pixels.
  const float wholeX = std::floor(device.tx);
  const float wholeY = std::floor(device.ty);
  if (!std::isfinite(wholeX) || !std::isfinite(wholeY)) return {};
  Affine2D fraction = device;
  fraction.tx = device.tx - wholeX;
  fraction.ty = device.ty - wholeY;

  Key key;
  key.atlas = &atlas;
  key.image = image;
  key.a = fraction.a;
  key.b = fraction.b;
  key.c = fraction.c;
  key.d = fraction.d;
  key.tx = fraction.tx;
  key.ty = fraction.ty;
  const std::size_t quads = geometry.quadCount();
  key.quads.reserve(quads * (image == GlyphImage::Outline ? 16 : 10));
  std::vector<std::optional<GlyphPlacement>> glyphs(quads);
  double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  for (std::size_t q = 0; q < quads; ++q) {
    const TextVertex* v = &geometry.vertices[q * TextGeometry::kVerticesPerQuad];
    for (const float f : {v[0].x, v[0].y, v[1].x, v[1].y, v[4].x, v[4].y, v[0].u, v[0].v, v[2].u, v[2].v}) {
      key.quads.push_back(f);
    }
    if (image == GlyphImage::Outline && q < geometry.outlines.size()) {
      const GlyphOutline& ring = geometry.outlines[q];
      for (const int i : {ring.atlasRect.x, ring.atlasRect.y, ring.atlasRect.width, ring.atlasRect.height, ring.offsetX,
                          ring.offsetY}) {
        key.quads.push_back(static_cast<float>(i));
      }
    }
    glyphs[q] = glyphPlacement(geometry, q, image);
    if (!glyphs[q]) continue;
    // The drawn parallelogram: the glyph image's corners where the quad puts them.
    const Affine2D toFraction = fraction * glyphs[q]->toLocal;
    const auto w = static_cast<float>(glyphs[q]->width);
    const auto h = static_cast<float>(glyphs[q]->height);
    for (const Vec2& corner : {Vec2{0.0f, 0.0f}, Vec2{w, 0.0f}, Vec2{0.0f, h}, Vec2{w, h}}) {
      const Vec2 p = toFraction.apply(corner);
      left = std::min(left, static_cast<double>(p.x));
      right = std::max(right, static_cast<double>(p.x));
      top = std::min(top, static_cast<double>(p.y));
      bottom = std::max(bottom, static_cast<double>(p.y));
    }
  }
  if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) || !std::isfinite(bottom)) return {};
  // A pixel more around: bilinear filtering lets ink reach past the quads.
  const double limitLeft = static_cast<double>(limit.x) - wholeX;
  const double limitTop = static_cast<double>(limit.y) - wholeY;
  const double boxLeft = std::max(std::floor(left) - 1.0, limitLeft);
  const double boxTop = std::max(std::floor(top) - 1.0, limitTop);
  const double boxRight = std::min(std::ceil(right) + 1.0, limitLeft + limit.width);
  const double boxBottom = std::min(std::ceil(bottom) + 1.0, limitTop + limit.height);
  if (!(boxRight > boxLeft) || !(boxBottom > boxTop)) return {};
  key.box = {static_cast<int>(boxLeft), static_cast<int>(boxTop), static_cast<int>(boxRight - boxLeft),
             static_cast<int>(boxBottom - boxTop)};

  const int placedX = static_cast<int>(wholeX) + key.box.x;
  const int placedY = static_cast<int>(wholeY) + key.box.y;
  TextCoverageCache& cache = TextCoverageCache::shared();
  if (std::shared_ptr<const TextCoverage> found = cache.find(key)) return {std::move(found), placedX, placedY};

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, key.box.width, key.box.height);
  cairo_surface_flush(surface);
  const AlphaImage target{cairo_image_surface_get_data(surface), key.box.width, key.box.height,
                          cairo_image_surface_get_stride(surface)};
  cairo_surface_flush(atlas.surface());
  const std::uint8_t* atlasPixels = cairo_image_surface_get_data(atlas.surface());
  const int atlasStride = cairo_image_surface_get_stride(atlas.surface());
  const Affine2D toMask = Affine2D::translation({-static_cast<float>(key.box.x), -static_cast<float>(key.box.y)});
  for (std::size_t q = 0; q < quads; ++q) {
    const std::optional<GlyphPlacement>& glyph = glyphs[q];
    if (!glyph) continue;
    const Affine2D glyphToMask = toMask * fraction * glyph->toLocal;
    if (!glyphToMask.isInvertible()) continue;
    // The glyph's coverage over the mask: OVER of an alpha-only source is the coverage the painter gets from
    // masking opaque white with it.
    const ConstAlphaImage image{atlasPixels + static_cast<std::ptrdiff_t>(glyph->sy) * atlasStride + glyph->sx,
                                glyph->width, glyph->height, atlasStride};
    compositeResampledAlpha(target, image, glyphToMask);
  }
  cairo_surface_mark_dirty(surface);

  std::shared_ptr<const TextCoverage> coverage(new TextCoverage(surface));
  CoverageEntry entry;
  entry.bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) * key.box.height +
                key.quads.size() * sizeof(float);
  entry.atlas = geometry.atlas;
  entry.key = std::move(key);
  entry.coverage = coverage;
  cache.add(std::move(entry));
  return {std::move(coverage), placedX, placedY};
}

}  // namespace letrova::gfx
