#include "platform/gfx/PictureResampler.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace letrova::gfx {
namespace {

// A premultiplied picture as Cairo keeps it.
class Argb {
 public:
  Argb(int width, int height) : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
    cairo_surface_flush(m_surface);
  }
  Argb(const Argb&) = delete;
  Argb& operator=(const Argb&) = delete;
  ~Argb() { cairo_surface_destroy(m_surface); }

  cairo_surface_t* surface() const { return m_surface; }
  int width() const { return cairo_image_surface_get_width(m_surface); }
  int height() const { return cairo_image_surface_get_height(m_surface); }
  std::uint32_t& at(int x, int y) {
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(m_surface) +
                                            y * cairo_image_surface_get_stride(m_surface))[x];
  }
  ArgbPixels pixels() const {
    return {cairo_image_surface_get_data(m_surface), width(), height(), cairo_image_surface_get_stride(m_surface)};
  }

 private:
  cairo_surface_t* m_surface;
};

// Stripes of four premultiplied colours, some translucent, and a sharp edge: every channel and the weights show.
void paintStripes(Argb& picture) {
  const std::uint32_t colours[] = {0xFFD81B60u, 0x80402010u, 0xFF10E0A0u, 0x00000000u};
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) picture.at(x, y) = colours[((x / 3) + (y / 5)) % 4];
  }
  cairo_surface_mark_dirty(picture.surface());
}

struct Case {
  const char* name;
  TexelMap map;
};

// Target pixels to texels: a stretch as a pattern over a text rect, the same tilted and turned, a shrink, a mirror,
// and one that runs off every edge of the picture.
const std::vector<Case> kCases{
    {"stretched", {0.33, 0.0, 0.0, 0.98, 1.2, 0.7}}, {"tilted", {0.31, 0.012, -0.047, 0.93, 4.3, 2.2}},
    {"turned", {0.8, 0.6, -0.6, 0.8, 20.5, -3.25}},  {"shrunk", {1.9, 0.0, 0.0, 1.7, 0.4, 0.9}},
    {"mirrored", {-0.7, 0.0, 0.0, 0.9, 60.8, 1.3}},  {"off the edges", {0.9, 0.1, -0.1, 0.9, -6.5, -4.75}},
};

// Cairo's paint of the picture through the same map, onto a transparent picture.
void paintWithCairo(Argb& target, const Argb& picture, const TexelMap& map, PictureExtend extend) {
  cairo_t* cr = cairo_create(target.surface());
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(picture.surface());
  cairo_matrix_t matrix;
  cairo_matrix_init(&matrix, map.a, map.b, map.c, map.d, map.e, map.f);
  cairo_pattern_set_matrix(pattern, &matrix);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
  cairo_pattern_set_extend(pattern, extend == PictureExtend::Pad ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
  cairo_set_source(cr, pattern);
  cairo_paint(cr);
  cairo_pattern_destroy(pattern);
  cairo_destroy(cr);
  cairo_surface_flush(target.surface());
}

int channelDifference(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu)));
  }
  return most;
}

TEST(PictureResamplerTest, SamplesAsCairosBilinearPaintWithTheEdgesFadedOrPadded) {
  Argb picture(64, 48);
  paintStripes(picture);
  for (const PictureExtend extend : {PictureExtend::None, PictureExtend::Pad}) {
    for (const Case& c : kCases) {
      Argb cairo(90, 60);
      Argb ours(90, 60);
      paintWithCairo(cairo, picture, c.map, extend);
      resamplePicture(ours.pixels(), picture.pixels(), c.map, extend);
      int differing = 0;
      int far = 0;
      int drawn = 0;
      for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
          const int d = channelDifference(ours.at(x, y), cairo.at(x, y));
          differing += d != 0;
          far += d > 2;
          drawn += cairo.at(x, y) != 0;
        }
      }
      SCOPED_TRACE(std::string(c.name) + (extend == PictureExtend::Pad ? ", padded" : ", faded"));
      EXPECT_GT(drawn, 500);
      // Fixed-point positions on the other side of a weight step give a level or two now and then (the stripes
      // make every pixel an edge, so that a flipped weight shows wherever it falls).
      EXPECT_LE(differing, ours.width() * ours.height() * 3 / 100);
      EXPECT_EQ(far, 0);
    }
  }
}

TEST(PictureResamplerTest, TheVectorKernelGivesThePixelsOfThePlainLoop) {
  Argb picture(64, 48);
  paintStripes(picture);
  for (const PictureExtend extend : {PictureExtend::None, PictureExtend::Pad}) {
    for (const Case& c : kCases) {
      // A width that leaves a tail after the groups of eight.
      Argb fastest(93, 40);
      Argb portable(93, 40);
      resamplePicture(fastest.pixels(), picture.pixels(), c.map, extend, ResampleKernel::Fastest);
      resamplePicture(portable.pixels(), picture.pixels(), c.map, extend, ResampleKernel::Portable);
      int differing = 0;
      for (int y = 0; y < fastest.height(); ++y) {
        for (int x = 0; x < fastest.width(); ++x) differing += fastest.at(x, y) != portable.at(x, y);
      }
      EXPECT_EQ(differing, 0) << c.name;
    }
  }
}

TEST(PictureResamplerTest, ATexelCentreOnAPixelCentreIsCopiedChannelForChannel) {
  Argb picture(4, 4);
  paintStripes(picture);
  picture.at(2, 1) = 0x80402010u;
  Argb target(4, 4);
  resamplePicture(target.pixels(), picture.pixels(), {1.0, 0.0, 0.0, 1.0, 0.0, 0.0}, PictureExtend::None);
  EXPECT_EQ(target.at(2, 1), 0x80402010u);
  EXPECT_EQ(target.at(0, 0), picture.at(0, 0));
}

}  // namespace
}  // namespace letrova::gfx
