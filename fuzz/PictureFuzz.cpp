// The picture decoder on any bytes (PNG and JPEG from catalogs, template packages and the gallery picker).
// Beyond not crashing: a failure is a GfxError naming the picture, a decoded texture has the pixel count its size
// says, the same bytes scaled on load fit the size asked for, and a small picture survives a PNG round trip exactly.
// The decoders are not instrumented, so the fuzzer cannot learn its way past a PNG chunk checksum; a PNG input is
// therefore decoded once as it is and once with every chunk checksum made right, as a careful attacker would.

#include <array>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/Texture.h"

namespace letrova::fuzz {

using gfx::GfxError;
using gfx::Texture;

namespace {

// Lower than the app's limit so that each run stays fast; the size check before allocation is the same code.
constexpr std::size_t kMaxPixels = std::size_t{1} << 22;
// Every picture that decodes is decoded again scaled to fit this size.
constexpr int kScaledSide = 48;
// Pictures up to this many pixels are also encoded and decoded again.
constexpr std::size_t kRoundTripPixels = 64 * 64;

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// The bytes with the checksum of every whole chunk after the PNG signature recomputed.
std::vector<std::uint8_t> withChunkChecksums(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  std::size_t at = 8;
  while (at + 12 <= bytes.size()) {
    const std::size_t length = std::size_t{bytes[at]} << 24 | std::size_t{bytes[at + 1]} << 16 |
                               std::size_t{bytes[at + 2]} << 8 | bytes[at + 3];
    if (length > bytes.size() - at - 12) break;
    const std::uint32_t crc = crc32(bytes.data() + at + 4, length + 4);
    for (std::size_t i = 0; i < 4; ++i) bytes[at + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    at += length + 12;
  }
  return bytes;
}

void decode(std::span<const std::uint8_t> bytes) {
  std::shared_ptr<Texture> texture;
  try {
    texture = Texture::decode(bytes, "sticker.png", kMaxPixels);
  } catch (const GfxError& error) {
    note(error.what());
    check(std::string_view(error.what()).starts_with("picture 'sticker.png': "), "a decoding error names the picture");
    return;
  }
  check(texture != nullptr, "decode returns a texture or throws");
  const auto pixels = static_cast<std::size_t>(texture->width()) * static_cast<std::size_t>(texture->height());
  check(texture->width() > 0 && texture->height() > 0, "a decoded picture is not empty");
  check(pixels <= kMaxPixels, "a decoded picture keeps to the pixel limit");
  check(texture->pixels().size() == 4 * pixels, "a decoded picture holds 4 bytes per pixel");

  // Scaled on load, as a photo is imported: the same picture within the size, turned as its EXIF data says.
  gfx::DecodeOptions scaled;
  scaled.maxPixels = kMaxPixels;
  scaled.maxSide = kScaledSide;
  try {
    const auto small = Texture::decode(bytes, "sticker.png", scaled);
    check(small->width() <= kScaledSide && small->height() <= kScaledSide, "a picture scaled on load fits the size");
    check(small->pixels().size() == 4 * static_cast<std::size_t>(small->width()) * small->height(),
          "a scaled picture holds 4 bytes per pixel");
  } catch (const GfxError& error) {
    // Read row by row, damage may show where the whole read did not mind it; it is still reported as such.
    check(std::string_view(error.what()).starts_with("picture 'sticker.png': "), "a scaling error names the picture");
  }

  if (pixels <= kRoundTripPixels) {
    const auto again = Texture::decode(texture->encodePng(), "round-trip.png", kMaxPixels);
    check(again->width() == texture->width() && again->height() == texture->height(),
          "the PNG round trip keeps the size");
    check(std::equal(again->pixels().begin(), again->pixels().end(), texture->pixels().begin()),
          "the PNG round trip keeps every pixel");
  }
}

}  // namespace

// One input, as LLVMFuzzerTestOneInput below hands it over.
int fuzzOne(const std::uint8_t* data, std::size_t size) {
  decode({data, size});
  constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= kPngSignature.size() && std::equal(kPngSignature.begin(), kPngSignature.end(), data)) {
    const std::vector<std::uint8_t> repaired = withChunkChecksums(data, size);
    if (!std::equal(repaired.begin(), repaired.end(), data)) decode(repaired);
  }
  return 0;
}

}  // namespace letrova::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return letrova::fuzz::fuzzOne(data, size);
}
