/*
 * Packs glyph bitmaps into one coverage image by placing them left to right on horizontal shelves.
 * build first chooses a width from the total padded area, then assigns a rectangle to each bitmap
 * that is not empty, and only then creates the surface, because the height is known once the last
 * shelf is filled. Colour glyphs are also copied to a second surface of the same size, so one set
 * of placements serves both.
 */
#include "platform/gfx/GlyphAtlas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace letrova::gfx {

namespace {

// A transparent border around each glyph keeps filtering from bleeding neighbours into one another.
constexpr int kPadding = 1;

}  // namespace

std::shared_ptr<GlyphAtlas> GlyphAtlas::build(const std::vector<std::shared_ptr<const GlyphBitmap>>& bitmaps,
                                              std::vector<PixelRect>& placements) {
  placements.assign(bitmaps.size(), PixelRect{});
  // Sorting indices instead of the bitmaps keeps placements[i] matched to bitmaps[i].
  std::vector<std::size_t> order(bitmaps.size());
  std::iota(order.begin(), order.end(), 0);
  // Tallest first makes shelves waste little height.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return bitmaps[a]->height > bitmaps[b]->height; });

  std::size_t area = 0;
  int widest = 1;
  for (const auto& bitmap : bitmaps) {
    area += static_cast<std::size_t>(bitmap->width + 2 * kPadding) * (bitmap->height + 2 * kPadding);
    widest = std::max(widest, bitmap->width + 2 * kPadding);
  }
  // Four 8 by 10 glyphs take 10 by 12 each with padding: area 480, root about 21.9, times 1.25
  // gives width 28. Two fit on a shelf, so the atlas becomes 24 high.
  const int width = std::max(widest, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area)) * 1.25)));

  int x = 0;
  int y = 0;
  int shelf = 0;
  for (std::size_t index : order) {
    const GlyphBitmap& bitmap = *bitmaps[index];
    if (bitmap.empty()) {
      continue;
    }
    const int w = bitmap.width + 2 * kPadding;
    const int h = bitmap.height + 2 * kPadding;
    // The width is at least that of the widest padded glyph, so a glyph at the start of a shelf
    // fits.
    if (x + w > width) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    // The rectangle leaves out the padding; in the example above the glyphs land at (1, 1), (11,
    // 1), (1, 13) and (11, 13).
    placements[index] = {x + kPadding, y + kPadding, bitmap.width, bitmap.height};
    x += w;
    shelf = std::max(shelf, h);
  }

  std::shared_ptr<GlyphAtlas> atlas(new GlyphAtlas());
  atlas->m_width = width;
  // With nothing placed, the height is still 1 rather than zero.
  atlas->m_height = std::max(y + shelf, 1);
  atlas->m_surface = cairo_image_surface_create(CAIRO_FORMAT_A8, atlas->m_width, atlas->m_height);
  // Cairo needs a flush before its pixels are written directly and a mark_dirty afterwards.
  cairo_surface_flush(atlas->m_surface);
  unsigned char* data = cairo_image_surface_get_data(atlas->m_surface);
  const int stride = cairo_image_surface_get_stride(atlas->m_surface);
  std::memset(data, 0, static_cast<std::size_t>(stride) * atlas->m_height);
  for (std::size_t i = 0; i < bitmaps.size(); ++i) {
    const GlyphBitmap& bitmap = *bitmaps[i];
    const PixelRect& place = placements[i];
    for (int row = 0; row < bitmap.height; ++row) {
      // Surface rows are stride bytes apart, which can exceed the width, while bitmap rows are
      // tightly packed; hence the copy row by row.
      std::memcpy(data + static_cast<std::ptrdiff_t>(place.y + row) * stride + place.x,
                  bitmap.alpha.data() + static_cast<std::size_t>(row) * bitmap.width,
                  static_cast<std::size_t>(bitmap.width));
    }
  }
  cairo_surface_mark_dirty(atlas->m_surface);
  if (std::any_of(bitmaps.begin(), bitmaps.end(), [](const auto& b) { return b->isColor(); })) {
    atlas->m_colorSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, atlas->m_width, atlas->m_height);
    cairo_surface_flush(atlas->m_colorSurface);
    unsigned char* pixels = cairo_image_surface_get_data(atlas->m_colorSurface);
    const int colorStride = cairo_image_surface_get_stride(atlas->m_colorSurface);
    std::memset(pixels, 0, static_cast<std::size_t>(colorStride) * atlas->m_height);
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
      const GlyphBitmap& bitmap = *bitmaps[i];
      if (!bitmap.isColor()) continue;
      const PixelRect& place = placements[i];
      for (int row = 0; row < bitmap.height; ++row) {
        // The destination is a byte pointer, so the column counts four bytes a pixel: x = 11
        // starts 44 bytes into the row.
        std::memcpy(pixels + static_cast<std::ptrdiff_t>(place.y + row) * colorStride + place.x * 4,
                    bitmap.color.data() + static_cast<std::size_t>(row) * bitmap.width,
                    static_cast<std::size_t>(bitmap.width) * 4);
      }
    }
    cairo_surface_mark_dirty(atlas->m_colorSurface);
  }
  return atlas;
}

GlyphAtlas::~GlyphAtlas() {
  cairo_surface_destroy(m_surface);
  if (m_colorSurface != nullptr) cairo_surface_destroy(m_colorSurface);
}

std::uint8_t GlyphAtlas::alphaAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
    return 0;
  }
  const unsigned char* data = cairo_image_surface_get_data(m_surface);
  return data[static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(m_surface) + x];
}

}  // namespace letrova::gfx
