#pragma once

// Transparency recovered from two opaque renders of the same content: one over black, one over white.
//
// A pixel of colour C and alpha a drawn over black shows a*C, over white a*C + (1 - a)*255, so the difference of the
// two is (1 - a)*255 in every channel. Per pixel:
//   alpha  = 255 - (white - black), the three channels averaged (rounding makes them differ by a step or two);
//   colour = black * 255 / alpha, rounded, at most 255;
//   alpha 0 gives transparent black (0, 0, 0, 0), so fully clear areas compress to nothing and read back the same.
// This is the "combine" step of a transparent capture: render the canvas over black, render it over white, then
// call alphaFromBackdrops and encode the result (PngEncoder, with threads for a save).

#include "platform/gfx/Texture.h"

#include <cstdint>
#include <span>
#include <string>

namespace letrova::gfx {

// The straight-alpha RGBA picture behind two renders of the same size (their alpha channels are ignored). Throws
// GfxError when the sizes differ.
[[nodiscard]] TexturePtr alphaFromBackdrops(const Texture& onBlack, const Texture& onWhite, std::string name = {});

// The same over raw RGBA rows of equal length (a multiple of 4); `out` may be either input.
void alphaFromBackdrops(std::span<const std::uint8_t> onBlack, std::span<const std::uint8_t> onWhite,
                        std::span<std::uint8_t> out);

}  // namespace letrova::gfx
