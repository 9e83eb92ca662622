#pragma once

#include "platform/geometry/Geometry.h"
#include "platform/gfx/PixelRect.h"
#include "platform/gfx/TextGeometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace letrova::gfx {

// The coverage of laid-out text on the device-pixel grid: every glyph quad of a TextGeometry drawn in opaque white
// into one 8-bit mask, so that the painter draws the text as one mask of one colour or gradient instead of one mask
// per glyph. Coverages are kept in a small cache shared by all painters, keyed by everything that decides their
// pixels: the glyph atlas, which images of the glyphs (the glyphs or their outlines), the quads' positions and
// texture coordinates, the map to device pixels up to a move by whole pixels, and the part of the device kept.
// Identical text views (the copies of a text stack share their layout, see SharedTextLayouts.h), a text drawn again in
// another colour, its shadow moved by whole pixels and a layer dragged by whole pixels reuse one coverage.
class TextCoverage {
 public:
  // A coverage and where its top-left pixel sits on the device.
  struct Placed {
    std::shared_ptr<const TextCoverage> mask;
    int x = 0;
    int y = 0;
    explicit operator bool() const { return mask != nullptr; }
  };

  // The coverage of geometry's glyph images (or their outline images) drawn through device (the text's local space to
  // device pixels, rows downwards), kept within `limit` (device pixels, rows downwards: the painter's extent); empty
  // when no glyph touches it.
  static Placed of(const TextGeometry& geometry, GlyphImage image, const Affine2D& device, const PixelRect& limit);
  // Drops every kept coverage (tests; a low-memory notice).
  static void clearCache();

  TextCoverage(const TextCoverage&) = delete;
  TextCoverage& operator=(const TextCoverage&) = delete;
  ~TextCoverage();

  // The A8 mask.
  cairo_surface_t* surface() const { return m_surface; }

 private:
  explicit TextCoverage(cairo_surface_t* surface) : m_surface(surface) {}

  cairo_surface_t* m_surface = nullptr;
};

}  // namespace letrova::gfx
