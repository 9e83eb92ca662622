#include "platform/gfx/AlphaFromBackdrops.h"

#include "platform/gfx/GfxError.h"
#include "platform/gfx/Painter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace letrova::gfx {
namespace {

constexpr int kSize = 40;

// The picture behind the scene that `draw` paints, recovered from its renders over black and over white. Rows are
// top to bottom; the painter's y counts up from the bottom.
TexturePtr capture(const std::function<void(Painter&)>& draw) {
  Painter painter(kSize, kSize);
  painter.clear(Color::black());
  draw(painter);
  const TexturePtr onBlack = painter.toTexture();
  painter.clear(Color::white());
  draw(painter);
  return alphaFromBackdrops(*onBlack, *painter.toTexture(), "capture");
}

// An opaque red square turned by 30 degrees about the centre, so that its edges are antialiased.
void tiltedSquare(Painter& painter) {
  painter.fillRect({-10, -10, 20, 20}, Affine2D::translation({20, 20}) * Affine2D::rotation(30.0),
                   {1.0f, 0.0f, 0.0f, 1.0f});
}

TEST(AlphaFromBackdropsTest, OutsideAnOpaqueShapeIsClearInsideOpaqueEdgesBetween) {
  const TexturePtr picture = capture(tiltedSquare);
  EXPECT_EQ(picture->getPixel(1, 1), (Rgba8{0, 0, 0, 0})) << "outside: transparent black";
  EXPECT_EQ(picture->getPixel(38, 20), (Rgba8{0, 0, 0, 0}));
  EXPECT_EQ(picture->getPixel(20, 20), (Rgba8{255, 0, 0, 255})) << "inside: the shape's colour, opaque";
  int edges = 0;
  for (int x = 0; x < kSize; ++x) {
    const Rgba8 pixel = picture->getPixel(x, 20);
    if (pixel.a > 0 && pixel.a < 255) {
      ++edges;
      EXPECT_EQ(pixel.r, 255) << "an edge pixel at x " << x << " keeps the shape's colour";
      EXPECT_EQ(pixel.g, 0);
    }
  }
  EXPECT_GE(edges, 2) << "the antialiased edges on both sides of the row";
}

TEST(AlphaFromBackdropsTest, AnOpaqueBackgroundIsOpaqueEverywhere) {
  const TexturePtr picture = capture([](Painter& painter) {
    painter.fillRect({0, 0, kSize, kSize}, Affine2D::identity(), {0.2f, 0.6f, 0.9f, 1.0f});
    tiltedSquare(painter);
  });
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      ASSERT_EQ(picture->getPixel(x, y).a, 255) << "at " << x << ", " << y;
    }
  }
}

TEST(AlphaFromBackdropsTest, HalfAlphaIsRecoveredWithinOneStep) {
  const TexturePtr picture = capture([](Painter& painter) {
    painter.fillRect({0, 0, kSize, kSize}, Affine2D::identity(), {200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 0.5f});
  });
  const Rgba8 pixel = picture->getPixel(20, 20);
  EXPECT_LE(std::abs(pixel.a - 128), 1) << "alpha " << int(pixel.a);
  // The colour is divided by alpha, so one step of alpha may move it by two.
  EXPECT_LE(std::abs(pixel.r - 200), 2) << "red " << int(pixel.r);
  EXPECT_LE(std::abs(pixel.g - 100), 2) << "green " << int(pixel.g);
  EXPECT_LE(std::abs(pixel.b - 50), 2) << "blue " << int(pixel.b);
}

TEST(AlphaFromBackdropsTest, RefusesRendersOfDifferentSizes) {
  EXPECT_THROW((void)alphaFromBackdrops(*Texture::create(4, 4), *Texture::create(4, 5)), GfxError);
}

}  // namespace
}  // namespace letrova::gfx
