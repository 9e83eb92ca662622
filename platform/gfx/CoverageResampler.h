#pragma once

#include "platform/geometry/Geometry.h"

#include <cstdint>

namespace letrova::gfx {

// An 8-bit picture in memory, rows downwards, `stride` bytes apart.
struct AlphaImage {
  std::uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

// The same, read only.
struct ConstAlphaImage {
  const std::uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

// Composites an 8-bit image (a glyph's coverage) over an 8-bit target through an affine map from image pixels to
// target pixels (both with rows downwards): every target pixel takes the image sampled bilinearly at its centre,
// texels outside the image counting as 0, and keeps target + sample * (1 - target) (OVER of alpha).
//
// Sampling follows Cairo's bilinear filter on pixman's grid (16.16 fixed-point positions, 7-bit weights), so that a
// text's coverage is the one Cairo would draw glyph by glyph, up to a rounding step of the sample position: a few
// edge pixels may differ by one or two levels. It walks only the rows and columns the image can reach, which makes
// it several times faster than a transformed Cairo paint into an A8 surface. A map that cannot be inverted draws
// nothing.
//
// Fastest uses the processor's vector instructions when it has them (AVX2); Portable always takes the plain loop.
// Both give the same pixels.
enum class ResampleKernel { Fastest, Portable };
void compositeResampledAlpha(const AlphaImage& target, const ConstAlphaImage& image, const Affine2D& imageToTarget,
                             ResampleKernel kernel = ResampleKernel::Fastest);

}  // namespace letrova::gfx
