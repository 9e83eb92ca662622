/*
 * Finds the orientation number in a JPEG by walking its header segments to the APP1 block with the
 * Exif signature and reading the first directory of the TIFF data inside, and separately
 * rearranges decoded RGBA pixels by such a number. Each failure while reading ends in 1, a value
 * applyOrientation returns unchanged, so one result can go straight into the other. Lengths and
 * offsets taken from the data are checked against the span before they are followed.
 */
#include "platform/gfx/ExifOrientation.h"

#include <array>
#include <cstring>
#include <optional>
#include <utility>

namespace letrova::gfx {

namespace {

constexpr std::uint8_t kMarker = 0xFF;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kApp1 = 0xE1;
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;

// Reads 16- and 32-bit numbers of a TIFF block in its byte order, refusing to read outside it.
class TiffReader {
 public:
  TiffReader(std::span<const std::uint8_t> bytes, bool bigEndian) : m_bytes(bytes), m_bigEndian(bigEndian) {}

  std::optional<std::uint32_t> read(std::size_t at, int size) const {
    // The subtraction comes after the first test, so a huge offset cannot wrap around as it could
    // in at + size.
    if (at > m_bytes.size() || m_bytes.size() - at < static_cast<std::size_t>(size)) {
      return std::nullopt;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
      // Bytes are taken most significant first. Little-endian 2A 00 is read as index 1, then index
      // 0, giving 42.
      const std::uint32_t byte = m_bytes[at + static_cast<std::size_t>(m_bigEndian ? i : size - 1 - i)];
      value = (value << 8) | byte;
    }
    return value;
  }

 private:
  std::span<const std::uint8_t> m_bytes;
  bool m_bigEndian;
};

int orientationInTiff(std::span<const std::uint8_t> tiff) {
  if (tiff.size() < 8) {
    return 1;
  }
  bool bigEndian = false;
  if (tiff[0] == 'M' && tiff[1] == 'M') {
    bigEndian = true;
  } else if (!(tiff[0] == 'I' && tiff[1] == 'I')) {
    return 1;
  }
  const TiffReader in(tiff, bigEndian);
  // An empty optional compares unequal to a number, so a failed read takes the same exit as a
  // wrong one.
  if (in.read(2, 2) != 42u) {
    return 1;
  }
  const std::optional<std::uint32_t> ifd = in.read(4, 4);
  const std::optional<std::uint32_t> entries = ifd ? in.read(*ifd, 2) : std::nullopt;
  if (!entries) {
    return 1;
  }
  for (std::uint32_t i = 0; i < *entries; ++i) {
    // Entries are 12 bytes each, after the 2-byte count: with the directory at 8 they start at 10,
    // 22, 34.
    const std::size_t entry = *ifd + 2 + static_cast<std::size_t>(i) * 12;
    const std::optional<std::uint32_t> tag = in.read(entry, 2);
    // The count comes from the data and may promise more entries than exist; the first one out of
    // bounds ends the search.
    if (!tag) {
      return 1;
    }
    if (*tag != kOrientationTag) {
      continue;
    }
    // A SHORT of count 1 sits in the first two bytes of the value field.
    if (in.read(entry + 2, 2) != kShortType || in.read(entry + 4, 4) != 1u) {
      return 1;
    }
    // Reading all four bytes would turn a big-endian 6 into 0x00060000.
    const std::optional<std::uint32_t> value = in.read(entry + 8, 2);
    return value && *value >= 1 && *value <= 8 ? static_cast<int>(*value) : 1;
  }
  return 1;
}

}  // namespace

int jpegExifOrientation(std::span<const std::uint8_t> jpeg) {
  if (jpeg.size() < 4 || jpeg[0] != kMarker || jpeg[1] != 0xD8) {
    return 1;
  }
  // The segments before the scan: marker, type, a big-endian length that counts itself.
  std::size_t at = 2;
  while (at + 4 <= jpeg.size()) {
    if (jpeg[at] != kMarker) {
      return 1;
    }
    const std::uint8_t type = jpeg[at + 1];
    if (type == kMarker) {
      ++at;  // fill bytes before a marker
      continue;
    }
    if (type == kStartOfScan || type == kEndOfImage) {
      return 1;
    }
    const std::size_t length = (static_cast<std::size_t>(jpeg[at + 2]) << 8) | jpeg[at + 3];
    // A length below 2 would make length - 2 wrap around below.
    if (length < 2 || at + 2 + length > jpeg.size()) {
      return 1;
    }
    const std::span<const std::uint8_t> body = jpeg.subspan(at + 4, length - 2);
    static constexpr std::array<std::uint8_t, 6> kExif{'E', 'x', 'i', 'f', 0, 0};
    // APP1 may hold other data as well; without the signature the segment is skipped and the walk
    // goes on.
    if (type == kApp1 && body.size() >= kExif.size() && std::memcmp(body.data(), kExif.data(), kExif.size()) == 0) {
      // TIFF offsets count from the byte-order mark, so the signature has to be cut off first.
      return orientationInTiff(body.subspan(kExif.size()));
    }
    at += 2 + length;
  }
  return 1;
}

DecodedPicture applyOrientation(DecodedPicture picture, int orientation) {
  if (orientation < 2 || orientation > 8) {
    return picture;
  }
  const int w = picture.width;
  const int h = picture.height;
  const bool swaps = orientation >= 5;
  DecodedPicture turned;
  turned.width = swaps ? h : w;
  turned.height = swaps ? w : h;
  turned.rgba.resize(picture.rgba.size());
  // For each shown pixel (x, y), the stored pixel it comes from.
  auto source = [&](int x, int y) -> std::pair<int, int> {
    switch (orientation) {
      case 2:
        return {w - 1 - x, y};
      case 3:
        return {w - 1 - x, h - 1 - y};
      case 4:
        return {x, h - 1 - y};
      case 5:
        return {y, x};
      case 6:
        // For a stored picture 3 wide and 2 high, shown pixel (0, 0) comes from stored (0, 1): the
        // bottom left corner moves to the top left.
        return {y, h - 1 - x};
      case 7:
        return {w - 1 - y, h - 1 - x};
      // Only 8 gets here, as values outside 2 to 8 have returned already.
      default:
        return {w - 1 - y, x};
    }
  };
  std::uint8_t* to = turned.rgba.data();
  for (int y = 0; y < turned.height; ++y) {
    for (int x = 0; x < turned.width; ++x, to += 4) {
      const auto [sx, sy] = source(x, y);
      std::memcpy(to, picture.rgba.data() + (static_cast<std::size_t>(sy) * static_cast<std::size_t>(w) + sx) * 4, 4);
    }
  }
  return turned;
}

}  // namespace letrova::gfx
