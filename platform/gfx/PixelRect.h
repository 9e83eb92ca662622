#pragma once

namespace letrova::gfx {

// A rectangle of whole pixels; its orientation is stated where it is used.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  // The number of pixels, wide enough for any rectangle of int sides.
  constexpr long long area() const { return static_cast<long long>(width) * height; }

  friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

}  // namespace letrova::gfx
