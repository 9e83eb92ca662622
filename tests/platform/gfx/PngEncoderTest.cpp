#include "platform/gfx/PngEncoder.h"

#include "platform/gfx/GfxError.h"
#include "platform/gfx/PictureCodec.h"
#include "platform/gfx/Unpremultiply.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace letrova::gfx {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Picture {
  int width;
  int height;
  Bytes rgba;
};

// Pixel makers: each sets pixel (x, y) of a picture.
using Paint = std::function<void(int x, int y, std::uint8_t* pixel)>;

// Paints row by row from the top left. Noise depends on this order, since it takes its values from
// a running generator and not from x and y.
Picture make(int width, int height, const Paint& paint) {
  Picture picture{width, height, Bytes(static_cast<std::size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      paint(x, y, picture.rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4);
    }
  }
  return picture;
}

// Copies of the returned Paint share one generator, so each call moves all of them on. The fixed
// seed makes the picture the same on every run, but painting one pixel twice gives two different
// values.
Paint noise(std::uint32_t seed) {
  auto random = std::make_shared<std::mt19937>(seed);
  return [random](int, int, std::uint8_t* p) {
    for (int c = 0; c < 4; ++c) {
      p[c] = static_cast<std::uint8_t>((*random)());
    }
  };
}

void flat(std::uint8_t* p, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  p[0] = r;
  p[1] = g;
  p[2] = b;
  p[3] = a;
}

// Name art in miniature: bands of transparent rows, flat rows, a soft-edged disc and a noisy "photo", so that runs of
// repeated rows start the picture, sit between other rows and end it.
Paint nameArt() {
  auto photo = noise(5);
  return [photo](int x, int y, std::uint8_t* p) {
    if (y < 9 || (y >= 60 && y < 75) || y >= 140) {
      flat(p, 0, 0, 0, 0);
    } else if (y >= 40 && y < 60) {
      flat(p, 250, 200, 10, 255);
    } else if (y >= 100 && y < 140) {
      // The noise fills all four channels, so alpha is set to opaque afterwards.
      photo(x, y, p);
      p[3] = 255;
    } else {
      const int dx = x - 50;
      const int dy = y - 25;
      const int d = dx * dx + dy * dy;
      // Squared distance sets the alpha: 100 gives 255, 300 gives 100, and from 400 on it is 0.
      // The colour stays 30, 90, 200 even where alpha is 0, so the encoder has to keep the colour
      // of clear pixels too.
      flat(p, 30, 90, 200, static_cast<std::uint8_t>(d < 200 ? 255 : d < 400 ? (400 - d) : 0));
    }
  };
}

// Text over transparency: slanted strokes with soft edges, so that every row differs and most of each is transparent.
void strokes(int x, int y, std::uint8_t* p) {
  const int at = (x + y * 3) % 180;
  if (at < 6) {
    flat(p, static_cast<std::uint8_t>(y), 40, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(40 * at + 15));
  } else {
    flat(p, 0, 0, 0, 0);
  }
}

// What libpng reads back, as 8-bit RGBA.
Bytes decodeWithLibpng(const Bytes& png) {
  // libpng's simplified API needs the struct zeroed and its version set before the first call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    ADD_FAILURE() << "libpng: " << image.message;
    return {};
  }
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which computes the buffer size from it. A row stride of 0 below then means tightly packed
  // rows, the layout of Picture::rgba.
  image.format = PNG_FORMAT_RGBA;
  Bytes rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    ADD_FAILURE() << "libpng: " << image.message;
    return {};
  }
  return rgba;
}

void expectDecodesExactly(const Picture& picture, const Bytes& png, const std::string& label) {
  const DecodedPicture spng = PictureCodec::decodePng(png, label, {});
  EXPECT_EQ(spng.width, picture.width) << label;
  EXPECT_EQ(spng.height, picture.height) << label;
  // The whole buffer is compared, including colour under zero alpha.
  EXPECT_TRUE(spng.rgba == picture.rgba) << label << ": libspng reads other pixels";
  EXPECT_TRUE(decodeWithLibpng(png) == picture.rgba) << label << ": libpng reads other pixels";
}

struct Case {
  std::string label;
  Picture picture;
};

std::vector<Case> cases() {
  return {
      {"1x1 opaque", make(1, 1, [](int, int, std::uint8_t* p) { flat(p, 9, 8, 7, 255); })},
      {"1x1 transparent", make(1, 1, [](int, int, std::uint8_t* p) { flat(p, 0, 0, 0, 0); })},
      {"2x9 flat", make(2, 9, [](int, int, std::uint8_t* p) { flat(p, 1, 2, 3, 4); })},
      {"noise 7x5", make(7, 5, noise(1))},
      {"noise 333x97", make(333, 97, noise(2))},
      {"flat 64x64", make(64, 64, [](int, int, std::uint8_t* p) { flat(p, 200, 30, 60, 255); })},
      {"transparent 50x40", make(50, 40, [](int, int, std::uint8_t* p) { flat(p, 0, 0, 0, 0); })},
      {"clear with colour 31x12",
       make(31, 12, [](int x, int, std::uint8_t* p) { flat(p, static_cast<std::uint8_t>(x), 7, 7, 0); })},
      {"name art 101x150", make(101, 150, nameArt())},
      // Large enough to be cut into several strips, with runs of repeated rows between them.
      {"name art 1500x600",
       make(1500, 600, [art = nameArt()](int x, int y, std::uint8_t* p) { art(x % 101, y / 4, p); })},
      {"noise 700x400", make(700, 400, noise(3))},
      {"strokes over transparency 1080x300", make(1080, 300, strokes)},
  };
}

TEST(PngEncoderTest, LibpngAndLibspngReadBackExactlyThePixels) {
  for (const Case& test : cases()) {
    for (int threads : {1, 4}) {
      PngEncodeOptions options;
      options.threads = threads;
      const Bytes png =
          PngEncoder::encode(test.picture.width, test.picture.height, test.picture.rgba, test.label, options);
      expectDecodesExactly(test.picture, png, test.label + ", " + std::to_string(threads) + " threads");
    }
  }
}

// A drawing surface's words for a straight picture: premultiplied ARGB32, each row followed by padding that must never
// be read into the file.
struct Surface {
  std::size_t stride;
  std::vector<std::uint32_t> words;
};

Surface premultiplied(const Picture& picture, int padWords) {
  const std::size_t rowWords = static_cast<std::size_t>(picture.width + padWords);
  Surface surface{rowWords * 4, std::vector<std::uint32_t>(rowWords * picture.height, 0xDEADBEEFu)};
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint8_t* p = picture.rgba.data() + (static_cast<std::size_t>(y) * picture.width + x) * 4;
      auto times = [a = p[3]](std::uint8_t c) { return static_cast<std::uint32_t>((c * a + 127) / 255); };
      surface.words[y * rowWords + x] = (std::uint32_t{p[3]} << 24) | (times(p[0]) << 16) | (times(p[1]) << 8) | times(p[2]);
    }
  }
  return surface;
}

// The file holds the straight form of each word (as reading the screen gives it), whatever the row step, on one
// thread or several (the strips' first rows are filtered against the row above, converted by another strip).
TEST(PngEncoderTest, PremultipliedRowsEncodeTheirStraightPixels) {
  for (const Case& test : cases()) {
    for (int padWords : {0, 3}) {
      const Surface surface = premultiplied(test.picture, padWords);
      Picture straight{test.picture.width, test.picture.height, Bytes(test.picture.rgba.size())};
      for (int y = 0; y < straight.height; ++y) {
        unpremultiplyRow(surface.words.data() + y * (surface.stride / 4),
                         straight.rgba.data() + static_cast<std::size_t>(y) * straight.width * 4, straight.width);
      }
      for (int threads : {1, 4}) {
        PngEncodeOptions options;
        options.threads = threads;
        const Bytes png = PngEncoder::encodePremultiplied(
            straight.width, straight.height, reinterpret_cast<const std::uint8_t*>(surface.words.data()),
            surface.stride, test.label, options);
        const std::string label =
            test.label + ", padding " + std::to_string(padWords) + ", " + std::to_string(threads) + " threads";
        expectDecodesExactly(straight, png, label);
        // Straight pixels encoded as such give the same file.
        EXPECT_TRUE(png == PngEncoder::encode(straight.width, straight.height, straight.rgba, test.label, options))
            << label;
      }
    }
  }
  const std::uint32_t word = 0;
  EXPECT_THAT([&] { (void)PngEncoder::encodePremultiplied(2, 1, reinterpret_cast<const std::uint8_t*>(&word), 4, "narrow.png"); },
              ::testing::ThrowsMessage<GfxError>(::testing::AllOf(::testing::HasSubstr("picture 'narrow.png'"),
                                                                  ::testing::HasSubstr("shorter than a row"))));
}

// Strips are cut the same way whatever the thread count, so a picture is always the same file.
TEST(PngEncoderTest, AnyThreadCountWritesTheSameBytes) {
  for (const Case& test : cases()) {
    const Bytes one = PngEncoder::encode(test.picture.width, test.picture.height, test.picture.rgba, test.label, {});
    for (int threads : {2, 3, 8}) {
      PngEncodeOptions options;
      options.threads = threads;
      EXPECT_TRUE(one ==
                  PngEncoder::encode(test.picture.width, test.picture.height, test.picture.rgba, test.label, options))
          << test.label << ", " << threads << " threads";
    }
  }
}

TEST(PngEncoderTest, EveryLevelWritesAValidFile) {
  const Picture picture = make(1500, 600, [art = nameArt()](int x, int y, std::uint8_t* p) { art(x % 101, y / 4, p); });
  for (int level : {1, 4, 9, 12}) {
    PngEncodeOptions options;
    options.level = level;
    options.threads = 3;
    expectDecodesExactly(picture, PngEncoder::encode(picture.width, picture.height, picture.rgba, "art", options),
                         "level " + std::to_string(level));
  }
}

TEST(PngEncoderTest, RunsOfRepeatedRowsCostAlmostNothing) {
  // A full screen that is transparent above and below one band of text-like noise.
  const Picture picture = make(1080, 1920, [band = noise(9)](int x, int y, std::uint8_t* p) {
    if (y >= 900 && y < 1000) {
      band(x, y, p);
    } else {
      flat(p, 0, 0, 0, 0);
    }
  });
  const Bytes png = PngEncoder::encode(picture.width, picture.height, picture.rgba, "band", {});
  // 100 rows of 1080 pixels at 4 bytes are 432000 bytes, so the file must stay below 440192, while
  // the raw picture takes 8294400.
  const std::size_t bandBytes = 1080u * 100u * 4u;
  // The band is incompressible noise; the 1820 transparent rows around it may add a few kilobytes at most.
  EXPECT_LT(png.size(), bandBytes + 8 * 1024) << "size " << png.size();
  expectDecodesExactly(picture, png, "band");
}

// Runs cannot pack a pattern that repeats across a row (a tiled background, copies of one sticker side by side); the
// strips that hold one still come out as small as a general compressor makes them.
TEST(PngEncoderTest, RepeatedPatternsAreFoundAcrossTheRow) {
  const Picture tile = make(45, 7, noise(12));
  const Picture picture = make(1080, 400, [&tile](int x, int y, std::uint8_t* p) {
    const std::uint8_t* from = tile.rgba.data() + (static_cast<std::size_t>(y % 7) * 45 + x % 45) * 4;
    std::copy(from, from + 4, p);
  });
  const Bytes png = PngEncoder::encode(picture.width, picture.height, picture.rgba, "tiles", {});
  EXPECT_LT(png.size(), picture.rgba.size() / 20) << "size " << png.size();
  expectDecodesExactly(picture, png, "tiles");
}

TEST(PngEncoderTest, RefusesAnEmptySizeOrAPixelCountThatDoesNotMatch) {
  // 16 bytes are too few for 3 x 2 pixels, which need 3 * 2 * 4 = 24. In the 0 x 4 case the empty
  // buffer does match the size, so the zero width itself has to be refused.
  const Bytes four(16, 0);
  EXPECT_THAT([&] { (void)PngEncoder::encode(0, 4, {}, "empty.png"); },
              ::testing::ThrowsMessage<GfxError>(::testing::HasSubstr("picture 'empty.png'")));
  EXPECT_THAT([&] { (void)PngEncoder::encode(3, 2, four, "short.png"); },
              ::testing::ThrowsMessage<GfxError>(::testing::AllOf(::testing::HasSubstr("picture 'short.png'"),
                                                                  ::testing::HasSubstr("expected 24 bytes"))));
}

}  // namespace
}  // namespace letrova::gfx
