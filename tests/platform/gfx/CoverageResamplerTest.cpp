#include "platform/gfx/CoverageResampler.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace letrova::gfx {
namespace {

// An 8-bit picture as Cairo keeps it.
class A8 {
 public:
  A8(int width, int height) : m_surface(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height)) {
    cairo_surface_flush(m_surface);
  }
  A8(const A8&) = delete;
  A8& operator=(const A8&) = delete;
  ~A8() { cairo_surface_destroy(m_surface); }

  cairo_surface_t* surface() const { return m_surface; }
  int width() const { return cairo_image_surface_get_width(m_surface); }
  int height() const { return cairo_image_surface_get_height(m_surface); }
  int stride() const { return cairo_image_surface_get_stride(m_surface); }
  std::uint8_t* data() const { return cairo_image_surface_get_data(m_surface); }
  std::uint8_t& at(int x, int y) { return data()[y * stride() + x]; }
  AlphaImage image() const { return {data(), width(), height(), stride()}; }
  ConstAlphaImage source() const { return {data(), width(), height(), stride()}; }

 private:
  cairo_surface_t* m_surface;
};

// A glyph-like picture: a ring with soft edges (coverage 0 and 255 with a ramp between), and a corner texel set so
// that a sampler that mirrors or drops the edges shows it.
void drawRing(A8& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const double r = std::hypot(x + 0.5 - image.width() / 2.0, y + 0.5 - image.height() / 2.0);
      const double inner = image.width() * 0.18, outer = image.width() * 0.42;
      const double v = std::clamp(std::min(r - inner, outer - r) / 1.5 + 0.5, 0.0, 1.0);
      image.at(x, y) = static_cast<std::uint8_t>(std::lround(v * 255.0));
    }
  }
  image.at(0, 0) = 200;
  cairo_surface_mark_dirty(image.surface());
}

// Cairo's own drawing of the same: the image painted with a bilinear filter through the map.
void paintWithCairo(A8& target, const A8& image, const Affine2D& map) {
  cairo_surface_mark_dirty(target.surface());
  cairo_t* cr = cairo_create(target.surface());
  cairo_matrix_t matrix;
  cairo_matrix_init(&matrix, map.a, map.b, map.c, map.d, map.tx, map.ty);
  cairo_set_matrix(cr, &matrix);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image.surface());
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
  cairo_set_source(cr, pattern);
  cairo_paint(cr);
  cairo_pattern_destroy(pattern);
  cairo_destroy(cr);
  cairo_surface_flush(target.surface());
}

struct MapCase {
  const char* name;
  Affine2D map;
};

// The maps a text coverage meets: whole and partial pixel moves, a stretch, a tilt's foreshortening, a turn, a
// shear, a mirror, a shrink, and a glyph hanging over the target's edges.
const std::vector<MapCase> kMaps{
    {"whole-pixel move", {1.0f, 0.0f, 0.0f, 1.0f, 17.0f, 9.0f}},
    {"move between pixels", {1.0f, 0.0f, 0.0f, 1.0f, 17.37f, 9.81f}},
    {"enlarged", {1.7f, 0.0f, 0.0f, 1.4f, 3.25f, 2.5f}},
    {"foreshortened", {0.83f, 0.05f, -0.11f, 0.95f, 20.6f, 6.3f}},
    {"turned 30 degrees", {0.866f, 0.5f, -0.5f, 0.866f, 40.2f, 1.7f}},
    {"sheared", {1.0f, 0.0f, 0.45f, 1.0f, 5.5f, 4.25f}},
    {"mirrored", {-1.1f, 0.0f, 0.0f, 0.9f, 80.4f, 8.6f}},
    {"shrunk", {0.45f, 0.0f, 0.0f, 0.55f, 30.3f, 20.8f}},
    {"over the edges", {1.2f, 0.3f, -0.3f, 1.2f, -12.6f, 50.2f}},
};

TEST(CoverageResamplerTest, DrawsWhatCairosBilinearPaintDrawsOverWhatIsThere) {
  A8 glyph(48, 40);
  drawRing(glyph);
  for (const MapCase& c : kMaps) {
    A8 ours(96, 72);
    A8 cairo(96, 72);
    // What the mask holds already (an earlier glyph), so that OVER is checked as well as the sampling.
    for (int y = 0; y < ours.height(); ++y) {
      for (int x = 0; x < ours.width(); ++x)
        ours.at(x, y) = cairo.at(x, y) = static_cast<std::uint8_t>((x * 7 + y * 3) % 256);
    }
    paintWithCairo(cairo, glyph, c.map);
    compositeResampledAlpha(ours.image(), glyph.source(), c.map);

    int differing = 0;
    int far = 0;
    long changed = 0;
    for (int y = 0; y < ours.height(); ++y) {
      for (int x = 0; x < ours.width(); ++x) {
        const int d = std::abs(ours.at(x, y) - cairo.at(x, y));
        differing += d != 0;
        far += d > 2;
        changed += cairo.at(x, y) != static_cast<std::uint8_t>((x * 7 + y * 3) % 256);
      }
    }
    SCOPED_TRACE(c.name);
    EXPECT_GT(changed, 100) << "the glyph lands in the target";
    // The fixed-point positions can fall on the other side of a weight step now and then (a level or two).
    EXPECT_LE(differing, ours.width() * ours.height() / 100);
    EXPECT_LE(far, 1);
  }
}

TEST(CoverageResamplerTest, TheVectorKernelGivesThePixelsOfThePlainLoop) {
  // A wide glyph, so that rows hold many groups of eight pixels and a tail, over a target with content.
  A8 glyph(130, 37);
  drawRing(glyph);
  for (const MapCase& c : kMaps) {
    A8 fastest(200, 90);
    A8 portable(200, 90);
    for (int y = 0; y < fastest.height(); ++y) {
      for (int x = 0; x < fastest.width(); ++x) {
        fastest.at(x, y) = portable.at(x, y) = static_cast<std::uint8_t>((x * 5 + y * 11) % 256);
      }
    }
    compositeResampledAlpha(fastest.image(), glyph.source(), c.map, ResampleKernel::Fastest);
    compositeResampledAlpha(portable.image(), glyph.source(), c.map, ResampleKernel::Portable);
    int differing = 0;
    for (int y = 0; y < fastest.height(); ++y) {
      for (int x = 0; x < fastest.width(); ++x) differing += fastest.at(x, y) != portable.at(x, y);
    }
    EXPECT_EQ(differing, 0) << c.name;
  }
}

TEST(CoverageResamplerTest, LeavesTheTargetAloneWhereTheImageCannotReach) {
  A8 glyph(16, 16);
  drawRing(glyph);
  const std::vector<MapCase> nowhere{
      {"collapsed", {1.0f, 0.0f, 2.0f, 0.0f, 10.0f, 10.0f}},
      {"left of the target", {1.0f, 0.0f, 0.0f, 1.0f, -40.0f, 5.0f}},
      {"below the target", {1.0f, 0.0f, 0.0f, 1.0f, 5.0f, 60.0f}},
      {"not a number", {NAN, 0.0f, 0.0f, 1.0f, 5.0f, 5.0f}},
  };
  for (const MapCase& c : nowhere) {
    A8 target(32, 32);
    compositeResampledAlpha(target.image(), glyph.source(), c.map);
    int set = 0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) set += target.at(x, y) != 0;
    }
    EXPECT_EQ(set, 0) << c.name;
  }
}

TEST(CoverageResamplerTest, AFullTexelOnAWholePixelIsCopiedAndOpaqueCoverageStaysOpaque) {
  A8 glyph(3, 3);
  glyph.at(1, 1) = 255;
  glyph.at(2, 1) = 90;
  A8 target(8, 8);
  target.at(5, 4) = 255;
  target.at(6, 4) = 100;
  compositeResampledAlpha(target.image(), glyph.source(), {1.0f, 0.0f, 0.0f, 1.0f, 4.0f, 3.0f});
  EXPECT_EQ(target.at(5, 4), 255) << "opaque over opaque";
  // 90 over 100: 90 + 100 * (255 - 90) / 255, rounded.
  EXPECT_EQ(target.at(6, 4), 155);
  EXPECT_EQ(target.at(4, 4), 0) << "a whole-pixel move samples texel centres only";
  EXPECT_EQ(target.at(5, 5), 0);
}

}  // namespace
}  // namespace letrova::gfx
