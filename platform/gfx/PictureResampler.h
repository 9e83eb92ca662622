#pragma once

#include "platform/gfx/CoverageResampler.h"

#include <cstdint>

namespace letrova::gfx {

// A premultiplied 32-bit picture in memory (Cairo's ARGB32: one native-endian word per pixel, alpha in the top
// byte), rows downwards, `stride` bytes apart.
struct ArgbPixels {
  std::uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

// What a sample beyond the picture's edge reads: transparent, or the nearest edge texel.
enum class PictureExtend { None, Pad };

// The map from target pixel positions to picture texel positions (both with rows downwards, texel (0, 0)'s top-left
// corner at 0, 0): u = a * x + c * y + e, v = b * x + d * y + f.
struct TexelMap {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

// Sets every pixel of target to the picture sampled bilinearly at the pixel's centre through map, as Cairo's
// bilinear filter samples it on pixman's grid (16.16 fixed-point positions, 7-bit weights, each channel of the
// premultiplied texels weighted and rounded down): the pixels of a Cairo paint of the picture onto a transparent
// target, up to a rounding step of the sample position (a level now and then), several times faster. For pictures
// drawn turned or scaled into a picture of their own box (DrawnPictureCache.h).
// The kernel as for compositeResampledAlpha (CoverageResampler.h): both give the same pixels.
void resamplePicture(const ArgbPixels& target, const ArgbPixels& picture, const TexelMap& map, PictureExtend extend,
                     ResampleKernel kernel = ResampleKernel::Fastest);

}  // namespace letrova::gfx
