#pragma once

#include "platform/gfx/CoverageResampler.h"
#include "platform/gfx/PictureResampler.h"

#include <cstdint>

namespace letrova::gfx {

// A premultiplied colour as Cairo hands a solid source to pixman: each channel times alpha in 16 bits, then its top
// byte (ARGB32 word).
std::uint32_t premultipliedSolid(double red, double green, double blue, double alpha);

// True where fillThroughMask runs eight pixels at a time (AVX2); elsewhere pixman's own path is faster.
bool fillThroughMaskIsFast();

// Composites a solid colour through an 8-bit mask over a premultiplied picture (OVER), as pixman's
// solid-through-mask path does it, bit for bit: each mask value scales the colour (rounded), which then goes over
// the pixel. The mask's top-left pixel lands on target pixel (x, y); only target pixels inside
// [left, right) x [top, bottom) change. Used for the passes of a text (TextCoverage.h) where fillThroughMaskIsFast():
// about twice as fast as a Cairo mask with its set-up.
void fillThroughMask(const ArgbPixels& target, const ConstAlphaImage& mask, int x, int y, std::uint32_t colour,
                     int left, int top, int right, int bottom);

}  // namespace letrova::gfx
