// Photos as a user imports them: turned by their EXIF orientation, scaled down on load when asked.

#include "platform/gfx/ExifOrientation.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/PictureScaling.h"
#include "platform/gfx/Texture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace letrova::gfx {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ::testing::HasSubstr;

Bytes makeJpeg(int width, int height, const std::function<Rgba8(int x, int y)>& colour) {
  Bytes rgb(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgba8 c = colour(x, y);
      std::uint8_t* p = rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  }
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  EXPECT_EQ(tjCompress2(tj, rgb.data(), width, 0, height, TJPF_RGB, &out, &size, TJSAMP_444, 95, TJFLAG_ACCURATEDCT), 0)
      << tjGetErrorStr2(tj);
  Bytes jpeg(out, out + size);
  tjFree(out);
  tjDestroy(tj);
  return jpeg;
}

// An APP1 segment with EXIF data whose first IFD holds one entry, as a camera writes it, in either byte order.
Bytes exifSegment(bool bigEndian, std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint16_t value) {
  Bytes tiff;
  auto put16 = [&](std::uint16_t v) {
    tiff.push_back(static_cast<std::uint8_t>(bigEndian ? v >> 8 : v));
    tiff.push_back(static_cast<std::uint8_t>(bigEndian ? v : v >> 8));
  };
  auto put32 = [&](std::uint32_t v) {
    put16(static_cast<std::uint16_t>(bigEndian ? v >> 16 : v));
    put16(static_cast<std::uint16_t>(bigEndian ? v : v >> 16));
  };
  tiff.push_back(bigEndian ? 'M' : 'I');
  tiff.push_back(bigEndian ? 'M' : 'I');
  put16(42);
  put32(8);       // the first IFD follows the header
  put16(2);       // two entries: another tag first, then the one asked for
  put16(0x010F);  // camera maker, ASCII, pointing nowhere we read
  put16(2);
  put32(4);
  put32(0);
  put16(tag);
  put16(type);
  put32(count);
  put16(value);
  put16(0);
  put32(0);  // no next IFD
  const Bytes header{0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
  Bytes segment(header.size() + tiff.size());
  std::copy(header.begin(), header.end(), segment.begin());
  std::copy(tiff.begin(), tiff.end(), segment.begin() + static_cast<std::ptrdiff_t>(header.size()));
  const std::size_t length = segment.size() - 2;
  segment[2] = static_cast<std::uint8_t>(length >> 8);
  segment[3] = static_cast<std::uint8_t>(length);
  return segment;
}

// The JPEG with a segment put after its JFIF segment (TurboJPEG writes one first), where cameras put EXIF.
Bytes withSegment(const Bytes& jpeg, const Bytes& segment) {
  std::size_t at = 2;
  if (jpeg[2] == 0xFF && jpeg[3] == 0xE0) {
    at += 2 + ((static_cast<std::size_t>(jpeg[4]) << 8) | jpeg[5]);
  }
  Bytes out(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(at));
  out.insert(out.end(), segment.begin(), segment.end());
  out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(at), jpeg.end());
  return out;
}

Bytes withOrientation(const Bytes& jpeg, int orientation, bool bigEndian = false) {
  return withSegment(jpeg, exifSegment(bigEndian, 0x0112, 3, 1, static_cast<std::uint16_t>(orientation)));
}

constexpr Rgba8 kRedPixel{255, 0, 0, 255};
constexpr Rgba8 kGreenPixel{0, 255, 0, 255};
constexpr Rgba8 kBluePixel{0, 0, 255, 255};
constexpr Rgba8 kWhitePixel{255, 255, 255, 255};

// 32 x 16, a colour to each quarter: red top-left, green top-right, blue bottom-left, white bottom-right.
Bytes quarters() {
  return makeJpeg(32, 16, [](int x, int y) {
    return y < 8 ? (x < 16 ? kRedPixel : kGreenPixel) : (x < 16 ? kBluePixel : kWhitePixel);
  });
}

char colourName(Rgba8 c) {
  auto near = [&](Rgba8 want) {
    return std::abs(c.r - want.r) < 40 && std::abs(c.g - want.g) < 40 && std::abs(c.b - want.b) < 40;
  };
  return near(kRedPixel) ? 'R' : near(kGreenPixel) ? 'G' : near(kBluePixel) ? 'B' : near(kWhitePixel) ? 'W' : '?';
}

// The colours of the four quarters of a picture: top-left, top-right, bottom-left, bottom-right.
std::string quarterColours(const Texture& picture) {
  const int w = picture.width();
  const int h = picture.height();
  return {colourName(picture.getPixel(w / 4, h / 4)), colourName(picture.getPixel(3 * w / 4, h / 4)),
          colourName(picture.getPixel(w / 4, 3 * h / 4)), colourName(picture.getPixel(3 * w / 4, 3 * h / 4))};
}

TEST(PhotoDecodeTest, EveryExifOrientationStandsThePhotoUpright) {
  struct Case {
    int orientation;
    int width;
    int height;
    std::string quarters;  // top-left, top-right, bottom-left, bottom-right as shown
  };
  const Case cases[] = {
      {1, 32, 16, "RGBW"},  // as stored
      {2, 32, 16, "GRWB"},  // mirrored left to right
      {3, 32, 16, "WBGR"},  // turned 180 degrees
      {4, 32, 16, "BWRG"},  // mirrored top to bottom
      {5, 16, 32, "RBGW"},  // transposed
      {6, 16, 32, "BRWG"},  // turned 90 degrees clockwise
      {7, 16, 32, "WGBR"},  // mirrored along the other diagonal
      {8, 16, 32, "GWRB"},  // turned 90 degrees anticlockwise
  };
  const Bytes jpeg = quarters();
  for (const Case& test : cases) {
    for (bool bigEndian : {false, true}) {
      const Bytes photo = withOrientation(jpeg, test.orientation, bigEndian);
      const std::string label =
          "orientation " + std::to_string(test.orientation) + (bigEndian ? ", big-endian" : ", little-endian");
      EXPECT_EQ(jpegExifOrientation(photo), test.orientation) << label;
      const TexturePtr picture = Texture::decode(photo, "photo.jpg");
      EXPECT_EQ(picture->width(), test.width) << label;
      EXPECT_EQ(picture->height(), test.height) << label;
      EXPECT_EQ(quarterColours(*picture), test.quarters) << label;
    }
  }
}

TEST(PhotoDecodeTest, MissingOrDamagedExifLeavesThePhotoAsStored) {
  const Bytes jpeg = quarters();
  struct Case {
    std::string label;
    Bytes photo;
  };
  const Bytes truncatedSegment = [] {
    Bytes segment = exifSegment(false, 0x0112, 3, 1, 6);
    segment.resize(20);  // the IFD is cut off, and the length says so
    segment[3] = static_cast<std::uint8_t>(segment.size() - 2);
    return segment;
  }();
  const Case cases[] = {
      {"no EXIF", jpeg},
      {"orientation 0", withOrientation(jpeg, 0)},
      {"orientation 9", withOrientation(jpeg, 9)},
      {"orientation as a LONG", withSegment(jpeg, exifSegment(false, 0x0112, 4, 1, 6))},
      {"orientation with a count of 2", withSegment(jpeg, exifSegment(false, 0x0112, 3, 2, 6))},
      {"another tag only", withSegment(jpeg, exifSegment(false, 0x0110, 3, 1, 6))},
      {"the IFD cut off", withSegment(jpeg, truncatedSegment)},
      {"an APP1 that is not EXIF", withSegment(jpeg, {0xFF, 0xE1, 0x00, 0x06, 'h', 't', 't', 'p'})},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(jpegExifOrientation(test.photo), 1) << test.label;
    const TexturePtr picture = Texture::decode(test.photo, "photo.jpg");
    EXPECT_EQ(picture->width(), 32) << test.label;
    EXPECT_EQ(quarterColours(*picture), "RGBW") << test.label;
  }
  EXPECT_EQ(jpegExifOrientation(Bytes{0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xFF}), 1) << "a length past the end";
  EXPECT_EQ(jpegExifOrientation(Bytes{}), 1);
}

// A JPEG whose frame header is rewritten to announce another size (the data stays that of the real picture).
Bytes announcing(Bytes jpeg, std::uint16_t width, std::uint16_t height) {
  for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<std::uint8_t>(height);
      jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<std::uint8_t>(width);
      return jpeg;
    }
  }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

Rgba8 gradient(int x, int y) {
  return {static_cast<std::uint8_t>(x * 255 / 2399), static_cast<std::uint8_t>(y * 255 / 1599), 128, 255};
}

TEST(PhotoDecodeTest, AHugePhotoIsScaledDownOnLoadInsteadOfRefused) {
  const Bytes jpeg = makeJpeg(2400, 1600, gradient);  // 3.84 million pixels
  DecodeOptions small;
  small.maxPixels = 250'000;
  EXPECT_THAT([&] { (void)Texture::decode(jpeg, "huge.jpg", small); },
              ::testing::ThrowsMessage<GfxError>(HasSubstr("more than the limit of 250000 pixels")))
      << "without a size to scale to, the limit refuses it";

  small.maxSide = 300;  // the whole photo is 15 times the limit: only a decode scaled by the DCT (300 x 200) fits
  const TexturePtr picture = Texture::decode(jpeg, "huge.jpg", small);
  EXPECT_EQ(picture->width(), 300);
  EXPECT_EQ(picture->height(), 200);
  const Rgba8 middle = picture->getPixel(150, 100);
  EXPECT_NEAR(middle.r, 128, 6);
  EXPECT_NEAR(middle.g, 128, 6);
  EXPECT_NEAR(middle.b, 128, 6);

  small.maxSide = 250;  // between scales: decoded at an eighth (300 x 200), then averaged down to 250 x 167
  const TexturePtr fitted = Texture::decode(withOrientation(jpeg, 6), "huge.jpg", small);
  EXPECT_EQ(fitted->width(), 167) << "turned upright after scaling";
  EXPECT_EQ(fitted->height(), 250);
  EXPECT_NEAR(fitted->getPixel(166, 0).r, 0, 8) << "the stored left edge is the top after a quarter turn clockwise";
}

TEST(PhotoDecodeTest, AnAbsurdHeaderIsRefusedEvenWhenScaling) {
  DecodeOptions options;
  options.maxPixels = 100'000;
  options.maxSide = 200;
  const Bytes jpeg = makeJpeg(64, 48, gradient);
  EXPECT_THAT([&] { (void)Texture::decode(announcing(jpeg, 60000, 60000), "absurd.jpg", options); },
              ::testing::ThrowsMessage<GfxError>(
                  ::testing::AllOf(HasSubstr("picture 'absurd.jpg'"), HasSubstr("60000 x 60000"))));
}

// PNG bytes written by libpng, interlaced or not.
Bytes makePng(int width, int height, bool interlaced, const std::function<Rgba8(int x, int y)>& colour) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t length) {
        auto* bytes = static_cast<Bytes*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + length);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<Bytes> rows(static_cast<std::size_t>(height), Bytes(static_cast<std::size_t>(width) * 4));
  std::vector<png_bytep> pointers;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgba8 c = colour(x, y);
      std::uint8_t* p = rows[static_cast<std::size_t>(y)].data() + static_cast<std::size_t>(x) * 4;
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
    pointers.push_back(rows[static_cast<std::size_t>(y)].data());
  }
  png_set_rows(png, info, pointers.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Columns of opaque blue between columns of transparent red: averaged by alpha, the red must not show.
Rgba8 blueAndClearRed(int x, int) { return x % 2 == 0 ? Rgba8{0, 0, 255, 255} : Rgba8{255, 0, 0, 0}; }

TEST(PhotoDecodeTest, ALargePngIsScaledRowByRowAndAveragedByAlpha) {
  DecodeOptions options;
  options.maxPixels = 100'000;
  options.maxSide = 250;  // a quarter of the size: each pixel averages two blue and two clear columns
  const TexturePtr picture = Texture::decode(makePng(1000, 800, false, blueAndClearRed), "large.png", options);
  EXPECT_EQ(picture->width(), 250);
  EXPECT_EQ(picture->height(), 200);
  const Rgba8 pixel = picture->getPixel(125, 100);
  EXPECT_EQ(pixel.r, 0) << "no red from the transparent columns";
  EXPECT_EQ(pixel.b, 255);
  EXPECT_NEAR(pixel.a, 128, 1);

  EXPECT_THAT([&] { (void)Texture::decode(makePng(1000, 800, true, blueAndClearRed), "interlaced.png", options); },
              ::testing::ThrowsMessage<GfxError>(HasSubstr("interlaced")))
      << "an interlaced PNG is read whole, so the limit applies to it";
  options.maxPixels = 1'000'000;
  const TexturePtr interlaced = Texture::decode(makePng(1000, 800, true, blueAndClearRed), "interlaced.png", options);
  EXPECT_EQ(interlaced->getPixel(125, 100), pixel) << "read whole, then scaled the same way";
}

TEST(PhotoDecodeTest, AreaAveragingSharesEdgePixelsBetweenNeighbours) {
  struct Case {
    std::vector<std::uint8_t> grey;  // one source row of grey levels, opaque
    std::vector<std::uint8_t> want;  // the target row
  };
  const Case cases[] = {
      {{0, 255}, {128}},
      {{0, 90, 180}, {30, 150}},  // the middle pixel is split half and half
      {{10, 20, 30, 40}, {15, 35}},
      {{200}, {200}},
  };
  for (const Case& test : cases) {
    const int width = static_cast<int>(test.grey.size());
    RowDownscaler scaler({width, 1}, {static_cast<int>(test.want.size()), 1});
    Bytes row;
    for (std::uint8_t g : test.grey) {
      row.insert(row.end(), {g, g, g, 255});
    }
    scaler.addRow(row.data());
    const Bytes out = scaler.finish();
    for (std::size_t i = 0; i < test.want.size(); ++i) {
      EXPECT_NEAR(out[i * 4], test.want[i], 1) << "pixel " << i << " of " << width << " -> " << test.want.size();
      EXPECT_EQ(out[i * 4 + 3], 255);
    }
  }
  EXPECT_EQ(fitWithin(4000, 3000, 1000).width, 1000);
  EXPECT_EQ(fitWithin(4000, 3000, 1000).height, 750);
  EXPECT_EQ(fitWithin(30, 6000, 100).width, 1) << "never narrower than a pixel";
  EXPECT_EQ(fitWithin(300, 200, 1000).width, 300) << "a picture that fits stays as it is";
}

}  // namespace
}  // namespace letrova::gfx
