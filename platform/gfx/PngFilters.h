#pragma once

// PNG row filters for 4-byte pixels (8-bit RGBA), and the choice among them that libpng makes by default: the
// filter whose output, read as signed bytes, has the smallest sum of magnitudes. Written with the compiler's vector
// types, 16 bytes at a time.

#include <cstddef>
#include <cstdint>

namespace letrova::gfx {

enum class PngFilter : std::uint8_t { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };

// Writes the filter byte and the filtered row (1 + length bytes) to out. `above` is the previous row (all zero for
// the first row of a picture); length is a multiple of 4.
void filterPngRow(PngFilter filter, const std::uint8_t* row, const std::uint8_t* above, std::size_t length,
                  std::uint8_t* out);

// The filter among Sub, Up, Average and Paeth whose output has the smallest sum of magnitudes (None rarely wins
// on such pictures and rows that repeat the one above never reach it).
PngFilter choosePngFilter(const std::uint8_t* row, const std::uint8_t* above, std::size_t length);

}  // namespace letrova::gfx
