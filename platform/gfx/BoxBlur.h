#pragma once

#include <cstdint>

namespace letrova::gfx {

// Blurs premultiplied 32-bit pixels (four 8-bit channels, all treated alike) in place: three passes of a box of
// radius round(radius) pixels across and then down, close to a Gaussian of about 1.7 times that radius. Pixels
// outside the image count as transparent. A radius below 0.5 leaves the pixels as they are.
void boxBlurPremultiplied(std::uint8_t* data, int width, int height, int stride, float radius);

}  // namespace letrova::gfx
