/*
 * Checks the mask-filling routine against Cairo, pixel for pixel, and then checks how far it may
 * write. The first test paints two surfaces with the same backdrop, sends one through Cairo's clip
 * and mask calls and the other through fillThroughMask, and compares the raw premultiplied words.
 * The second uses a plain vector as the target, so that a write beyond the allowed area shows up
 * as a changed word.
 */
#include "platform/gfx/MaskedFill.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <vector>

namespace letrova::gfx {
namespace {

struct Colour {
  const char* name;
  double r, g, b, a;
};

// Opaque, translucent, nearly clear and out-of-range colours (the painter clamps them as Cairo does).
const std::vector<Colour> kColours{
    {"opaque", 0.85, 0.11, 0.38, 1.0},      {"translucent", 0.0, 0.0, 0.0, 0.33},  {"glow", 1.0, 0.4, 0.7, 0.8},
    {"nearly clear", 0.3, 0.9, 0.2, 0.004}, {"out of range", 1.4, -0.2, 0.5, 0.6},
};

TEST(MaskedFillTest, GivesTheColourThroughAMaskBitForBitAsCairoDoes) {
  constexpr int kWidth = 70, kHeight = 50;
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, 40, 30);
  // Cairo needs a flush before its pixel data is touched directly, and the mark_dirty below before
  // it reads the mask again.
  cairo_surface_flush(mask);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      // Empty, full and every level between.
      cairo_image_surface_get_data(mask)[y * cairo_image_surface_get_stride(mask) + x] =
          static_cast<std::uint8_t>(x < 5    ? 0
                                    : x < 10 ? 255
                                             : (x * 37 + y * 11) % 256);
    }
  }
  cairo_surface_mark_dirty(mask);
  for (const Colour& c : kColours) {
    cairo_surface_t* surfaces[2];
    for (cairo_surface_t*& s : surfaces) {
      s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
      cairo_t* cr = cairo_create(s);
      // A translucent backdrop, so that OVER is checked.
      cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, kWidth, kHeight);
      cairo_pattern_add_color_stop_rgba(ramp, 0, 0.1, 0.5, 0.9, 0.2);
      cairo_pattern_add_color_stop_rgba(ramp, 1, 0.9, 0.8, 0.1, 1.0);
      cairo_set_source(cr, ramp);
      cairo_paint(cr);
      cairo_pattern_destroy(ramp);
      cairo_destroy(cr);
      cairo_surface_flush(s);
    }
    // Cairo, clipped to two rects.
    cairo_t* cr = cairo_create(surfaces[0]);
    // Cairo takes a width and height here, while fillThroughMask takes right and bottom edges that
    // are left out: 40, 20, 30, 10 becomes 40, 20, 70, 30. The rects don't overlap, so filling
    // them one after the other blends no pixel twice.
    cairo_rectangle(cr, 0, 0, 30, 50);
    cairo_rectangle(cr, 40, 20, 30, 10);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_mask_surface(cr, mask, 12, 9);
    cairo_destroy(cr);
    cairo_surface_flush(surfaces[0]);
    // Ours, the same rects.
    const ArgbPixels target{cairo_image_surface_get_data(surfaces[1]), kWidth, kHeight,
                            cairo_image_surface_get_stride(surfaces[1])};
    const ConstAlphaImage image{cairo_image_surface_get_data(mask), 40, 30, cairo_image_surface_get_stride(mask)};
    const std::uint32_t solid = premultipliedSolid(c.r, c.g, c.b, c.a);
    fillThroughMask(target, image, 12, 9, solid, 0, 0, 30, 50);
    fillThroughMask(target, image, 12, 9, solid, 40, 20, 70, 30);

    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
      const auto* a = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surfaces[0]) +
                                                             y * cairo_image_surface_get_stride(surfaces[0]));
      const auto* b = reinterpret_cast<const std::uint32_t*>(target.data + y * target.stride);
      for (int x = 0; x < kWidth; ++x) differing += a[x] != b[x];
    }
    EXPECT_EQ(differing, 0) << c.name;
    for (cairo_surface_t* s : surfaces) cairo_surface_destroy(s);
  }
  cairo_surface_destroy(mask);
}

TEST(MaskedFillTest, TouchesNothingOutsideTheRectOrTheTarget) {
  std::vector<std::uint32_t> pixels(8 * 6, 0x11223344u);
  const std::vector<std::uint8_t> full(4 * 4, 255);
  // The stride is in bytes: 8 pixels of 4 bytes make 32.
  const ArgbPixels target{reinterpret_cast<std::uint8_t*>(pixels.data()), 8, 6, 32};
  // The mask hangs over the target's right and bottom edges; the rect keeps column 6 and row 4 out.
  fillThroughMask(target, {full.data(), 4, 4, 4}, 5, 3, 0xFF0000FFu, 0, 0, 6, 4);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Placed at (5, 3), the mask spans columns 5 to 8 and rows 3 to 6. The rect ends before
      // column 6 and row 4, which leaves a single pixel. Full coverage and an opaque colour
      // replace the old value there exactly.
      const bool filled = x == 5 && y == 3;
      EXPECT_EQ(pixels[y * 8 + x], filled ? 0xFF0000FFu : 0x11223344u) << x << ", " << y;
    }
  }
}

}  // namespace
}  // namespace letrova::gfx
