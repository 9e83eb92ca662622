#pragma once

namespace letrova::gfx {

// A rectangle of whole pixels; its orientation is stated where it is used.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

}  // namespace letrova::gfx
