#pragma once

#include "platform/geometry/Geometry.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/PixelRect.h"

#include <cstdint>
#include <memory>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace letrova::gfx {

// The glyph images of one piece of laid-out text, packed into one 8-bit coverage image. Texture coordinates of
// text vertices point into it: u from 0 (left) to 1 (right), v from 0 (top row) to 1 (bottom row).
class GlyphAtlas {
 public:
  // Packs the bitmaps (each once, in the order given) and reports where each went, in atlas pixels
  // (x, y = top-left corner, rows counted downwards). Empty bitmaps get an empty rectangle.
  static std::shared_ptr<GlyphAtlas> build(const std::vector<std::shared_ptr<const GlyphBitmap>>& bitmaps,
                                           std::vector<PixelRect>& placements);

  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;
  ~GlyphAtlas();

  int width() const { return m_width; }
  int height() const { return m_height; }
  // The coverage at (x, y), origin top-left; 0 outside the atlas.
  std::uint8_t alphaAt(int x, int y) const;
  // The Cairo A8 image the painter masks with; owned by the atlas.
  cairo_surface_t* surface() const { return m_surface; }
  // The colour glyphs' pixels (Cairo ARGB32, at the same places as their coverage), or null when no bitmap was in
  // colour; owned by the atlas.
  cairo_surface_t* colorSurface() const { return m_colorSurface; }

 private:
  GlyphAtlas() = default;
  int m_width = 0;
  int m_height = 0;
  cairo_surface_t* m_surface = nullptr;
  cairo_surface_t* m_colorSurface = nullptr;
};

}  // namespace letrova::gfx
