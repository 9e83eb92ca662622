/*
 * Exercises Texture through its public calls: pixel access, PNG encoding, decoding of PNG and
 * JPEG, the pixel limit and loading from disk. Inputs are built in memory from seeded noise or
 * gradients; JPEGs come from TurboJPEG, while PNGs come from Texture's own encoder and are then
 * patched byte by byte or cut short. The patching helpers therefore rely on the PNG chunk layout,
 * and a change in encodePng can upset the decoding tests too. Tests share no state, and only the
 * loading test touches the file system.
 */
#include "platform/gfx/Texture.h"

#include "platform/gfx/GfxError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include <unistd.h>

namespace letrova::gfx {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

// A picture with every kind of pixel a straight-alpha store must keep: transparent pixels with colour in them,
// half-transparent ones and opaque ones.
std::shared_ptr<Texture> noisyTexture(int width, int height, std::uint32_t seed) {
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(seed);
  // Casting the first factor makes the whole product a size_t, not an int that could overflow.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  for (auto& byte : rgba) {
    byte = static_cast<std::uint8_t>(random());
  }
  return Texture::fromPixels(width, height, std::move(rgba), "noise");
}

// Expects tightly packed rows, width * height * 3 bytes in all; the pitch of 0 tells TurboJPEG so.
// Full chroma resolution (4:4:4) and quality 95 keep the loss small enough for the tolerance test.
std::vector<std::uint8_t> makeJpeg(const std::vector<std::uint8_t>& rgb, int width, int height) {
  tjhandle tj = tjInitCompress();
  // A null buffer with size 0 makes TurboJPEG allocate the output itself, which is why it is
  // released with tjFree once the bytes are copied.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const int rc =
      tjCompress2(tj, rgb.data(), width, 0, height, TJPF_RGB, &out, &size, TJSAMP_444, 95, TJFLAG_ACCURATEDCT);
  // EXPECT rather than ASSERT, because ASSERT returns without a value and so needs a void
  // function.
  EXPECT_EQ(rc, 0) << tjGetErrorStr2(tj);
  std::vector<std::uint8_t> jpeg(out, out + size);
  tjFree(out);
  tjDestroy(tj);
  return jpeg;
}

// The CRC-32 that PNG chunks carry, worked out bit by bit without a table: the register starts as
// all ones and is inverted at the end.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) {
      // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
      // mixed in only for a set bit, without a branch.
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
  }
  return ~crc;
}

// Overwrites four bytes in place, highest first; the caller must make sure at + 3 is inside the
// vector. 100000 (0x000186A0) becomes 00 01 86 A0.
void putBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  bytes[at] = static_cast<std::uint8_t>(value >> 24);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 16);
  bytes[at + 2] = static_cast<std::uint8_t>(value >> 8);
  bytes[at + 3] = static_cast<std::uint8_t>(value);
}

// A real PNG whose header is rewritten to announce width x height (with a valid checksum, so only the size is wrong).
std::vector<std::uint8_t> pngAnnouncing(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> png = Texture::create(4, 4)->encodePng();
  // Signature (8), IHDR length (4), "IHDR" (4), then width and height.
  putBigEndian(png, 16, width);
  putBigEndian(png, 20, height);
  // The CRC covers the chunk type and the 13 header bytes, 17 from offset 12, and is stored right
  // behind them at 12 + 17 = 29. It has to be computed after both sizes are written.
  putBigEndian(png, 29, crc32(png.data() + 12, 17));
  return png;
}

// Each byte is widened to 32 bits before shifting; a plain uint8_t would become a signed int, and
// a high byte of 0x80 or more would reach its sign bit.
std::uint32_t bigEndianAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
         std::uint32_t{bytes[at + 3]};
}

enum class Damage { ChunkChecksum, DataChecksum };

// A real PNG whose last pixel-data chunk is damaged: its chunk CRC, or (with a CRC made valid again) the Adler-32
// checksum at the end of the compressed stream, as in the PNG test suite's broken-checksum files.
std::vector<std::uint8_t> pngWithDamaged(Damage damage) {
  std::vector<std::uint8_t> png = Texture::create(8, 8)->encodePng();
  std::size_t idat = 0;
  // Walks the chunks from just past the 8-byte signature. The bound guarantees that a length, a
  // type and a CRC can still be read.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = bigEndianAt(png, at);
    if (std::equal(png.begin() + static_cast<std::ptrdiff_t>(at + 4), png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                   "IDAT")) {
      // Later matches overwrite earlier ones, so the loop ends with the last IDAT, the one that
      // holds the end of the compressed stream.
      idat = at;
    }
    // The length field counts only the data, so the 4 bytes each of length, type and CRC are
    // added.
    at += 12 + length;
  }
  // No chunk can start at 0, where the signature is, so 0 means that none was found.
  EXPECT_NE(idat, 0u);
  const std::uint32_t length = bigEndianAt(png, idat);
  const std::size_t crcAt = idat + 8 + length;
  if (damage == Damage::ChunkChecksum) {
    png[crcAt] ^= 0x5A;
  } else {
    png[crcAt - 1] ^= 0x5A;  // the Adler-32's last byte
    // Recomputed after the flip, over type and data. With a stale CRC the chunk check would fail
    // as well, and this case would no longer single out the Adler-32.
    putBigEndian(png, crcAt, crc32(png.data() + idat + 4, 4 + length));
  }
  return png;
}

TEST(TextureTest, PixelsAreStraightRgbaWithTheOriginTopLeft) {
  auto texture = Texture::create(3, 2, "pixels");
  texture->setPixel(2, 1, {10, 20, 30, 0});
  EXPECT_EQ(texture->getPixel(2, 1), (Rgba8{10, 20, 30, 0})) << "a transparent pixel keeps its colour";
  const auto bytes = texture->pixels();
  // Rows are stored one after another, four bytes a pixel: (2, 1) in a width of 3 starts at byte
  // (3 + 2) * 4 = 20, so red is byte 20 and blue is byte 22.
  EXPECT_EQ(bytes[(1 * 3 + 2) * 4 + 0], 10);
  EXPECT_EQ(bytes[(1 * 3 + 2) * 4 + 2], 30);
  EXPECT_EQ(texture->getPixel(0, 0), (Rgba8{0, 0, 0, 0}));
  EXPECT_THROW(texture->getPixel(3, 0), std::out_of_range);
  EXPECT_THROW(texture->setPixel(0, -1, {}), std::out_of_range);
  // A 2 x 2 picture needs 16 bytes; 15 is one short.
  EXPECT_THROW(Texture::fromPixels(2, 2, std::vector<std::uint8_t>(15), "short"), GfxError);
}

TEST(TextureTest, WritesMoveTheGenerationOnSoDrawingSeesThem) {
  auto texture = Texture::create(2, 2);
  const auto before = texture->generation();
  texture->setPixel(0, 0, {1, 2, 3, 4});
  EXPECT_GT(texture->generation(), before);
  const auto afterSet = texture->generation();
  texture->mutablePixels()[0] = 9;
  EXPECT_GT(texture->generation(), afterSet);
}

TEST(TextureTest, PngRoundTripIsExact) {
  // 17 x 5 has an odd width and unequal sides, so swapped dimensions or a wrong row length would
  // show.
  for (auto [width, height] : {std::pair{1, 1}, std::pair{17, 5}, std::pair{64, 64}}) {
    auto original = noisyTexture(width, height, static_cast<std::uint32_t>(width * 31 + height));
    const std::vector<std::uint8_t> png = original->encodePng();
    auto decoded = Texture::decode(png, "round.png");
    ASSERT_EQ(decoded->width(), width);
    ASSERT_EQ(decoded->height(), height);
    EXPECT_EQ(decoded->name(), "round.png");
    // std::equal takes its length from the original alone; the size assertions above must stop the
    // test first if the decoded picture is smaller.
    EXPECT_TRUE(std::equal(original->pixels().begin(), original->pixels().end(), decoded->pixels().begin()))
        << width << " x " << height;
  }
}

TEST(TextureTest, DecodesJpegWithinCompressionTolerance) {
  constexpr int kWidth = 48;
  constexpr int kHeight = 32;
  std::vector<std::uint8_t> rgb(kWidth * kHeight * 3);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* p = &rgb[(y * kWidth + x) * 3];
      // The gradients never wrap around: red peaks at 47 * 5 = 235, green at 31 * 7 = 217, and
      // blue falls from 200 to 106. A wrap would make a hard edge, which JPEG reproduces badly.
      p[0] = static_cast<std::uint8_t>(x * 5);
      p[1] = static_cast<std::uint8_t>(y * 7);
      p[2] = static_cast<std::uint8_t>(200 - x * 2);
    }
  }
  auto texture = Texture::decode(makeJpeg(rgb, kWidth, kHeight), "photo.jpg");
  ASSERT_EQ(texture->width(), kWidth);
  ASSERT_EQ(texture->height(), kHeight);
  int worst = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Rgba8 got = texture->getPixel(x, y);
      const std::uint8_t* want = &rgb[(y * kWidth + x) * 3];
      worst = std::max({worst, std::abs(got.r - want[0]), std::abs(got.g - want[1]), std::abs(got.b - want[2])});
      // JPEG has no alpha channel, so the decoder has to fill in full opacity.
      ASSERT_EQ(got.a, 255);
    }
  }
  EXPECT_LE(worst, 8) << "a smooth picture at quality 95 stays close to its source";
}

struct BadPicture {
  const char* label;
  std::vector<std::uint8_t> bytes;
  const char* expected;  // part of the message besides the picture's name
};

TEST(TextureTest, BadPicturesGiveErrorsNamingThePictureAndTheFault) {
  const std::vector<std::uint8_t> png = noisyTexture(20, 20, 7)->encodePng();
  std::vector<std::uint8_t> rgb(64 * 64 * 3);
  std::mt19937 random(5);
  for (auto& byte : rgb) {
    byte = static_cast<std::uint8_t>(random());
  }
  // Noise makes the scan data most of the file, so cutting at two thirds ends inside the pixels.
  const std::vector<std::uint8_t> jpeg = makeJpeg(rgb, 64, 64);
  std::vector<std::uint8_t> hugeJpeg = jpeg;
  // The SOF0 marker carries height and width as 16-bit values after its length and precision bytes.
  for (std::size_t i = 0; i + 8 < hugeJpeg.size(); ++i) {
    // From the marker at i, the length takes i + 2 and i + 3 and the precision i + 4, which puts
    // the height at i + 5 and the width at i + 7.
    if (hugeJpeg[i] == 0xFF && hugeJpeg[i + 1] == 0xC0) {
      hugeJpeg[i + 5] = 0xEA;  // 60000
      hugeJpeg[i + 6] = 0x60;
      hugeJpeg[i + 7] = 0xEA;
      hugeJpeg[i + 8] = 0x60;
      break;
    }
  }
  const std::string text = "<html>not a picture</html>";

  // The 20-byte PNG ends after the width (8 + 4 + 4 + 4), before the height. The announced sizes
  // also strain integer types: 100000 x 100000 does not fit in 32 bits, and 60000 x 60000 = 3.6
  // billion exceeds a signed 32-bit int.
  const std::vector<BadPicture> cases{
      {"truncated PNG", {png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)}, "truncated PNG"},
      {"PNG cut inside its header", {png.begin(), png.begin() + 20}, "truncated PNG"},
      {"truncated JPEG",
       {jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() * 2 / 3)},
       "truncated JPEG data (no end-of-image marker)"},
      {"JPEG cut inside its header", {jpeg.begin(), jpeg.begin() + 100}, "truncated JPEG data (the header"},
      {"not a picture", {text.begin(), text.end()}, "not a PNG or JPEG picture"},
      {"empty file", {}, "not a PNG or JPEG picture"},
      {"oversized PNG header", pngAnnouncing(100000, 100000), "100000 x 100000 pixels, more than the limit"},
      {"oversized JPEG header", hugeJpeg, "60000 x 60000 pixels, more than the limit"},
      {"PNG with a wrong pixel-data chunk checksum", pngWithDamaged(Damage::ChunkChecksum), "corrupt PNG data"},
      {"PNG with a wrong compressed-data checksum", pngWithDamaged(Damage::DataChecksum), "corrupt PNG data"},
  };
  for (const BadPicture& bad : cases) {
    try {
      (void)Texture::decode(bad.bytes, "bad/picture.png");
      // Reached only when decode returns normally. The failure is not fatal, so the remaining
      // cases still run.
      ADD_FAILURE() << bad.label << ": decoded without an error";
    } catch (const GfxError& error) {
      EXPECT_THAT(error.what(), AllOf(HasSubstr("picture 'bad/picture.png'"), HasSubstr(bad.expected))) << bad.label;
    }
  }
}

// The end chunk carries no pixels, so losing it is tolerated, unlike the cut through the middle of
// the file in the bad-picture cases.
TEST(TextureTest, APngThatEndsRightAfterItsPixelsStillDecodes) {
  const auto original = noisyTexture(16, 16, 3);
  std::vector<std::uint8_t> png = original->encodePng();
  png.resize(png.size() - 12);  // the end chunk: length, type, CRC
  const auto decoded = Texture::decode(png, "no-end.png");
  EXPECT_TRUE(std::equal(original->pixels().begin(), original->pixels().end(), decoded->pixels().begin()));
}

TEST(TextureTest, PixelLimitIsSettable) {
  const std::vector<std::uint8_t> png = Texture::create(100, 100)->encodePng();
  // The limit is inclusive: 100 * 100 = 10000 pixels pass at 10000 and fail at 9999.
  EXPECT_NO_THROW((void)Texture::decode(png, "ok.png", 10000));
  try {
    (void)Texture::decode(png, "big.png", 9999);
    ADD_FAILURE() << "a 10000-pixel picture passed a 9999-pixel limit";
  } catch (const GfxError& error) {
    EXPECT_THAT(error.what(), HasSubstr("limit of 9999 pixels"));
  }
}

TEST(TextureTest, LoadFileNamesTheTextureAfterTheFileAndErrorsAfterThePath) {
  // The process id keeps test processes running at the same time out of each other's folders.
  const auto folder = std::filesystem::temp_directory_path() / ("letrova-gfx-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto path = folder / "pattern_7.png";
  const auto png = noisyTexture(5, 4, 3)->encodePng();
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // loadFile opens the path.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  auto texture = Texture::loadFile(path);
  EXPECT_EQ(texture->name(), "pattern_7.png");
  EXPECT_EQ(texture->width(), 5);

  const auto missing = folder / "missing.png";
  // The inner handler checks the message and then rethrows, so that EXPECT_THROW can still check
  // the type.
  EXPECT_THROW(
      {
        try {
          (void)Texture::loadFile(missing);
        } catch (const GfxError& error) {
          EXPECT_THAT(error.what(), AllOf(HasSubstr(missing.string()), HasSubstr("cannot open")));
          throw;
        }
      },
      GfxError);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace letrova::gfx
