/*
 * Encodes a texture as a PNG in memory: its rows go through libpng one by one, and a write
 * callback appends the output to the returned vector.
 */
#include "bench/gfx/LibpngReference.h"

#include <png.h>

#include <stdexcept>

namespace letrova::gfx {

using Bytes = std::vector<std::uint8_t>;

Bytes encodeLibpng(const Texture& picture) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng's default error handler jumps back here, so this point must be set before the writing
  // calls below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng failed");
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t length) {
        auto* bytes = static_cast<Bytes*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + length);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width()), static_cast<png_uint_32>(picture.height()), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Rows are tightly packed at four bytes a pixel: width 1080 gives 4320, so row 2 starts at byte
  // 8640.
  const std::size_t stride = static_cast<std::size_t>(picture.width()) * 4;
  for (int y = 0; y < picture.height(); ++y) {
    png_write_row(png, picture.pixels().data() + stride * static_cast<std::size_t>(y));
  }
  // Adds the closing chunk, without which the PNG is incomplete.
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace letrova::gfx
