#pragma once

#include "platform/geometry/Color.h"

#include <cstdint>

namespace letrova::gfx {

// One pixel of a texture: red, green, blue, alpha as bytes, straight alpha.
struct Rgba8 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  friend constexpr bool operator==(const Rgba8&, const Rgba8&) = default;
};

// Rounds each channel of c (clamped to 0..1; NaN gives 0) to the nearest byte. The way back is
// Color::fromBytes(p.r, p.g, p.b, p.a).
inline Rgba8 toRgba8(const Color& c) {
  return {Color::toByte(c.r), Color::toByte(c.g), Color::toByte(c.b), Color::toByte(c.a)};
}

}  // namespace letrova::gfx
