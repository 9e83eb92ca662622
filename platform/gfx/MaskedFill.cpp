#include "platform/gfx/MaskedFill.h"

#include <algorithm>

namespace letrova::gfx {

namespace {

// x * a / 255 for each byte of a word, rounded as pixman rounds: t = x * a + 128, (t + t / 256) / 256.
inline std::uint32_t scaleBytes(std::uint32_t x, std::uint32_t a) {
  std::uint32_t low = (x & 0x00FF00FFu) * a + 0x00800080u;
  low = ((low + ((low >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  std::uint32_t high = ((x >> 8) & 0x00FF00FFu) * a + 0x00800080u;
  high = (high + ((high >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return low | high;
}

}  // namespace

std::uint32_t premultipliedSolid(double red, double green, double blue, double alpha) {
  auto clamp01 = [](double v) { return v > 0.0 ? std::min(v, 1.0) : 0.0; };
  const double a = clamp01(alpha);
  auto toShort = [](double v) { return static_cast<std::uint32_t>(v * 65535.0 + 0.5); };
  const std::uint32_t r = toShort(clamp01(red) * a) >> 8;
  const std::uint32_t g = toShort(clamp01(green) * a) >> 8;
  const std::uint32_t b = toShort(clamp01(blue) * a) >> 8;
  const std::uint32_t al = toShort(a) >> 8;
  return al << 24 | r << 16 | g << 8 | b;
}

void fillThroughMask(const ArgbPixels& target, const ConstAlphaImage& mask, int x, int y, std::uint32_t colour,
                     int left, int top, int right, int bottom) {
  if (!target.data || !mask.data) return;
  left = std::max({left, x, 0});
  top = std::max({top, y, 0});
  right = std::min({right, x + mask.width, target.width});
  bottom = std::min({bottom, y + mask.height, target.height});
  if (left >= right || top >= bottom || colour == 0) return;
  const bool opaque = (colour >> 24) == 0xFFu;
  for (int row = top; row < bottom; ++row) {
    const std::uint8_t* m = mask.data + static_cast<std::ptrdiff_t>(row - y) * mask.stride + (left - x);
    auto* out = reinterpret_cast<std::uint32_t*>(target.data + static_cast<std::ptrdiff_t>(row) * target.stride) + left;
    for (int col = left; col < right; ++col, ++m, ++out) {
      const std::uint32_t coverage = *m;
      if (coverage == 0) continue;
      if (coverage == 0xFFu && opaque) {
        *out = colour;
        continue;
      }
      const std::uint32_t s = coverage == 0xFFu ? colour : scaleBytes(colour, coverage);
      const std::uint32_t inverse = 255u - (s >> 24);
      // s + d * (1 - alpha of s); premultiplied bytes never carry.
      *out = s + scaleBytes(*out, inverse);
    }
  }
}

}  // namespace letrova::gfx
