/*
 * Turns a texture's straight-alpha RGBA pixels into Cairo image surfaces and hands out borrowed
 * pointers to them. A request goes through surfaceFor, which drops surfaces of an older texture
 * generation, looks for the exact tint and level, and otherwise derives the surface from the
 * nearest larger cached level or from the pixels. The cache hangs on the texture itself, so both
 * end together. Each entry owns one Cairo reference, and a use counter decides which entry gives
 * way when the cache is full.
 */
#include "platform/gfx/TextureSurfaceCache.h"

#include "platform/gfx/Texture.h"

#include <cairo.h>

#include <algorithm>

namespace letrova::gfx {

namespace {

// Exact rounding of a * b / 255 for bytes.
inline std::uint32_t mulDiv255(std::uint32_t a, std::uint32_t b) {
  // Adding t >> 8 turns the division by 256 into one by 255. For 255 * 255, t is 65153, t >> 8 is
  // 254, and 65407 >> 8 gives 255, so full intensity is kept.
  const std::uint32_t t = a * b + 128u;
  return (t + (t >> 8)) >> 8;
}

cairo_surface_t* buildSurface(const Texture& texture, Rgba8 tint) {
  // An empty texture still yields a 1 x 1 surface; the loops below then write nothing and it stays
  // transparent.
  const int width = std::max(texture.width(), 1);
  const int height = std::max(texture.height(), 1);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // Cairo needs a flush before its pixels are touched directly and a mark_dirty afterwards, or it
  // may go on using stale content.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const std::uint8_t* src = texture.pixels().data();
  const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255;
  for (int y = 0; y < texture.height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    // The source is read as tightly packed rows of four bytes a pixel, while the Cairo rows are
    // found by stride, which is in bytes and may include padding.
    for (int x = 0; x < texture.width(); ++x, src += 4) {
      const std::uint32_t a = src[3];
      std::uint32_t r = mulDiv255(src[0], a);
      std::uint32_t g = mulDiv255(src[1], a);
      std::uint32_t b = mulDiv255(src[2], a);
      // Tinting after premultiplying only lowers a channel, so none exceeds alpha, as Cairo
      // requires. White would change nothing and is skipped.
      if (!white) {
        r = mulDiv255(r, tint.r);
        g = mulDiv255(g, tint.g);
        b = mulDiv255(b, tint.b);
      }
      // Cairo's ARGB32 is a native-endian 32-bit word with premultiplied channels.
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

// Half the size (rounded up), each pixel the mean of a 2 x 2 block; premultiplied channels average correctly.
cairo_surface_t* halve(cairo_surface_t* source) {
  const int sw = cairo_image_surface_get_width(source);
  const int sh = cairo_image_surface_get_height(source);
  const int sstride = cairo_image_surface_get_stride(source);
  const unsigned char* sdata = cairo_image_surface_get_data(source);
  const int width = (sw + 1) / 2;
  const int height = (sh + 1) / 2;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    const auto* row0 = reinterpret_cast<const std::uint32_t*>(sdata + static_cast<std::ptrdiff_t>(2 * y) * sstride);
    const auto* row1 = reinterpret_cast<const std::uint32_t*>(
        sdata + static_cast<std::ptrdiff_t>(std::min(2 * y + 1, sh - 1)) * sstride);
    auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const int x0 = 2 * x;
      // At an odd edge the last column counts twice: a width of 5 gives 3 columns, and the last
      // has x0 = x1 = 4. Rows do the same through row1.
      const int x1 = std::min(2 * x + 1, sw - 1);
      const std::uint32_t p[4] = {row0[x0], row0[x1], row1[x0], row1[x1]};
      std::uint32_t word = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        std::uint32_t sum = 2;  // rounds the mean to the nearest value
        for (std::uint32_t v : p) {
          sum += (v >> shift) & 0xFFu;
        }
        // The sum is at most 4 * 255 + 2 = 1022, and 1022 / 4 is 255, so a channel never spills
        // into the next.
        word |= (sum / 4) << shift;
      }
      out[x] = word;
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

}  // namespace

TextureSurfaceCache::~TextureSurfaceCache() { clear(); }

void TextureSurfaceCache::clear() {
  for (Entry& entry : m_entries) {
    cairo_surface_destroy(entry.surface);
  }
  m_entries.clear();
}

cairo_surface_t* TextureSurfaceCache::find(Rgba8 tint, int level) {
  for (Entry& entry : m_entries) {
    if (entry.tint == tint && entry.level == level) {
      // Even a lookup for a smaller level to start from counts as a use, which keeps that entry
      // from being the next one evicted.
      entry.lastUse = ++m_useCounter;
      return entry.surface;
    }
  }
  return nullptr;
}

// Takes over the caller's reference to the surface. A full cache first destroys the least recently
// used entry, so a pointer handed out earlier may die here.
void TextureSurfaceCache::add(Rgba8 tint, int level, cairo_surface_t* surface) {
  if (m_entries.size() >= kMaxEntries) {
    auto oldest = std::min_element(m_entries.begin(), m_entries.end(),
                                   [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    cairo_surface_destroy(oldest->surface);
    m_entries.erase(oldest);
  }
  m_entries.push_back({tint, level, surface, ++m_useCounter});
}

cairo_surface_t* TextureSurfaceCache::surfaceFor(const Texture& texture, Rgba8 tint, int level) {
  // Alpha plays no part in the pixels, so tints that differ only in alpha share one entry.
  tint.a = 255;
  if (!texture.m_surfaceCache) {
    texture.m_surfaceCache = std::make_unique<TextureSurfaceCache>();
  }
  TextureSurfaceCache& cache = *texture.m_surfaceCache;
  if (cache.m_generation != texture.generation()) {
    cache.clear();
    cache.m_generation = texture.generation();
  }
  // No level smaller than 1 x 1.
  int maxLevel = 0;
  // Rounds up just as halve does, so the count matches the real reductions: 5, 3, 2, 1 gives a
  // maxLevel of 3.
  for (int size = std::max(texture.width(), texture.height()); size > 1; size = (size + 1) / 2) {
    ++maxLevel;
  }
  level = std::clamp(level, 0, maxLevel);
  if (cairo_surface_t* surface = cache.find(tint, level)) {
    return surface;
  }
  // Each level comes from the one above it; only the level drawn is kept, so that a picture shown small does
  // not hold every size it passed through.
  cairo_surface_t* surface = nullptr;
  for (int k = level; k >= 0 && surface == nullptr; --k) {
    if (cairo_surface_t* cached = cache.find(tint, k)) {
      // The extra reference is what the loop's first destroy releases, so the cached surface
      // survives. With level 1 cached and level 3 wanted, two halvings run.
      surface = cairo_surface_reference(cached);
      for (int step = k; step < level; ++step) {
        cairo_surface_t* next = halve(surface);
        cairo_surface_destroy(surface);
        surface = next;
      }
    }
  }
  if (surface == nullptr) {
    surface = buildSurface(texture, tint);
    for (int step = 0; step < level; ++step) {
      cairo_surface_t* next = halve(surface);
      cairo_surface_destroy(surface);
      surface = next;
    }
  }
  cache.add(tint, level, surface);
  return surface;
}

}  // namespace letrova::gfx
