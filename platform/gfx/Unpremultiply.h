#pragma once

// Premultiplied ARGB32 words (the drawing surface's pixels, native byte order) back to straight RGBA bytes, rounding
// to the nearest byte: the one conversion behind reading the screen and encoding it.

#include <cstdint>

namespace letrova::gfx {

// width words from src to 4 * width bytes at dst (r, g, b, a). A fully transparent pixel becomes transparent black.
void unpremultiplyRow(const std::uint32_t* src, std::uint8_t* dst, int width);

}  // namespace letrova::gfx
