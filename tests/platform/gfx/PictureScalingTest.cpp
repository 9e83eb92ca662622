#include "platform/gfx/PictureScaling.h"

#include <gtest/gtest.h>

#include "platform/gfx/GfxError.h"

namespace letrova::gfx {
namespace {

TEST(PictureScalingTest, SizeToFitKeepsProportionsAndNeverEnlarges) {
  struct Case {
    int width, height, maxWidth, maxHeight;
    PictureSize expected;
  };
  const Case cases[] = {
      {1080, 1080, 300, 300, {300, 300}},  // a square canvas into a square item
      {1080, 1920, 300, 300, {169, 300}},  // portrait: the height decides
      {1920, 1080, 300, 300, {300, 169}},  // landscape: the width decides
      {200, 100, 300, 300, {200, 100}},    // smaller already: kept
      {10000, 1, 100, 100, {100, 1}},      // a sliver keeps at least one pixel
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sizeToFit(c.width, c.height, c.maxWidth, c.maxHeight), c.expected) << c.width << "x" << c.height;
  }
  EXPECT_THROW(sizeToFit(10, 10, 0, 10), GfxError);
}

TEST(PictureScalingTest, APictureThatFitsIsTheSameTexture) {
  const TexturePtr picture = Texture::create(40, 20, "a.png");
  EXPECT_EQ(shrinkToFit(picture, 40, 20), picture);
}

// Each pixel is the area-weighted average of what it covers, in premultiplied alpha: a clear neighbour lowers the
// alpha, never the colour.
TEST(PictureScalingTest, AveragesTheCoveredAreaWithoutDarkeningEdges) {
  const TexturePtr halfClear = Texture::fromPixels(2, 1, {255, 0, 0, 255, 0, 0, 0, 0}, "edge.png");
  const TexturePtr one = shrinkToFit(halfClear, 1, 1);
  ASSERT_EQ(one->width(), 1);
  EXPECT_EQ(one->getPixel(0, 0), (Rgba8{255, 0, 0, 128}));
  EXPECT_EQ(one->name(), "edge.png");

  // Three grey pixels into two: 1.5 source pixels each, the middle one shared.
  const TexturePtr greys = Texture::fromPixels(3, 1, {0, 0, 0, 255, 90, 90, 90, 255, 255, 255, 255, 255});
  const TexturePtr two = shrinkToFit(greys, 2, 2);
  ASSERT_EQ(two->width(), 2);
  ASSERT_EQ(two->height(), 1);
  EXPECT_EQ(two->getPixel(0, 0), (Rgba8{30, 30, 30, 255}));
  EXPECT_EQ(two->getPixel(1, 0), (Rgba8{200, 200, 200, 255}));

  // Fully clear areas stay transparent black.
  const TexturePtr clear = shrinkToFit(Texture::create(8, 8), 2, 2);
  EXPECT_EQ(clear->getPixel(1, 1), (Rgba8{0, 0, 0, 0}));
}

}  // namespace
}  // namespace letrova::gfx
