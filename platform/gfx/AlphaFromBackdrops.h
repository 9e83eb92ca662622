#pragma once

// Transparency recovered from two opaque renders of the same content: one over black, one over white.
//
// A pixel of colour C and alpha a drawn over black shows a*C, over white a*C + (1 - a)*255, so the difference of the
// two is (1 - a)*255 in every channel. Per pixel:
//   alpha  = 255 - (white - black), the three channels averaged (rounding makes them differ by a step or two);
//   colour = black * 255 / alpha, rounded, at most 255;
//   alpha 0 gives transparent black (0, 0, 0, 0), so fully clear areas compress to nothing and read back the same.
// This is the "combine" step of a transparent capture: render the canvas over black, render it over white, then
// call alphaFromBackdrops and encode the result (PngEncoder); a save passes threads = 0 to both.

#include "platform/gfx/Texture.h"

#include <cstdint>
#include <span>
#include <string>

namespace letrova::gfx {

// The straight-alpha RGBA picture behind two renders of the same size (their alpha channels are ignored). Throws
// GfxError when the sizes differ. threads: 1 = the calling thread only, 0 = as many as the machine has (a save);
// helper threads are joined before it returns.
[[nodiscard]] TexturePtr alphaFromBackdrops(const Texture& onBlack, const Texture& onWhite, std::string name = {},
                                            int threads = 1);

// The same over raw RGBA rows of equal length (a multiple of 4); `out` may be either input.
void alphaFromBackdrops(std::span<const std::uint8_t> onBlack, std::span<const std::uint8_t> onWhite,
                        std::span<std::uint8_t> out, int threads = 1);

}  // namespace letrova::gfx
