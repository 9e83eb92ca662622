#pragma once

// The reference of the PNG benchmarks: libpng at its default settings (filter choice, zlib level), one thread, as a
// program that uses libpng plainly would write a picture.

#include <cstdint>
#include <vector>

#include "platform/gfx/Texture.h"

namespace letrova::gfx {

// The PNG file of picture (8-bit RGBA) through libpng's defaults. Throws std::runtime_error when libpng fails.
std::vector<std::uint8_t> encodeLibpng(const Texture& picture);

}  // namespace letrova::gfx
