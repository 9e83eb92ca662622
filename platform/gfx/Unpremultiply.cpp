#include "platform/gfx/Unpremultiply.h"

#include <algorithm>
#include <vector>

namespace letrova::gfx {

namespace {

// For alpha a (1..254), the straight value of each premultiplied byte c: min(255, (c * 255 + a / 2) / a).
const std::uint8_t* unpremultiplyTable(std::uint32_t a) {
  static const std::vector<std::uint8_t> table = [] {
    std::vector<std::uint8_t> t(256u * 256u, 0);
    for (std::uint32_t alpha = 1; alpha < 256; ++alpha) {
      for (std::uint32_t c = 0; c < 256; ++c) {
        t[alpha * 256u + c] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255u, (c * 255u + alpha / 2u) / alpha));
      }
    }
    return t;
  }();
  return table.data() + a * 256u;
}

}  // namespace

void unpremultiplyRow(const std::uint32_t* src, std::uint8_t* dst, int width) {
  for (int x = 0; x < width; ++x, dst += 4) {
    const std::uint32_t p = src[x];
    const std::uint32_t a = p >> 24;
    if (a == 255u) {
      // Opaque: premultiplied and straight are the same (most of a screen).
      dst[0] = static_cast<std::uint8_t>(p >> 16);
      dst[1] = static_cast<std::uint8_t>(p >> 8);
      dst[2] = static_cast<std::uint8_t>(p);
      dst[3] = 255;
    } else if (a == 0u) {
      dst[0] = dst[1] = dst[2] = dst[3] = 0;
    } else {
      const std::uint8_t* back = unpremultiplyTable(a);
      dst[0] = back[(p >> 16) & 0xFFu];
      dst[1] = back[(p >> 8) & 0xFFu];
      dst[2] = back[p & 0xFFu];
      dst[3] = static_cast<std::uint8_t>(a);
    }
  }
}

}  // namespace letrova::gfx
