#pragma once

// The PNG writer: 8-bit RGBA, one zlib stream made of strips of rows compressed apart (by its own run-length coder,
// or libdeflate where that packs a strip clearly tighter), optionally on several threads, so that a full-screen save
// is a fraction of what a general PNG library takes.
//
// How a picture is written:
// - Rows that repeat the row above (fully transparent or flat areas, common in name art) go through a fast path: a
//   run of them becomes one small Huffman block written directly, with no search for matches.
// - The other rows are filtered (each by the filter libpng would pick for it, PngFilters.h) and cut into strips of
//   about the same size; each strip is compressed on its own (as runs, DeflateRunBlock.h, unless a sample shows a
//   general compressor clearly smaller) and the strips are joined into one stream (DeflateJoin.h). The strips do not
//   depend on the thread count: any number of threads writes the same bytes.
// - Threads, when asked for, only compress strips; they are joined before encode() returns, so the caller gets the
//   whole file's bytes from the calling thread.
// The result decodes to exactly the given pixels with any PNG reader.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace letrova::gfx {

struct PngEncodeOptions {
  // Threads that compress strips: 1 = the calling thread only; 0 = as many as this process may use (at most 8).
  int threads = 1;
  // libdeflate's level, 1 (fastest) to 12 (smallest), for every strip; 0: chosen per strip, a run-length block unless
  // a sample of the strip shows libdeflate clearly smaller (repeated patterns). Figures for a save's picture against
  // libpng's defaults are in bench/export/SaveBench.cpp (BM_EncodeLevel).
  int level = 0;
  // Text chunks (tEXt: a keyword of 1 to 79 Latin-1 characters, then its text), written after the header.
  std::vector<std::pair<std::string, std::string>> text;
};

class PngEncoder {
 public:
  // Encodes straight-alpha RGBA rows, top to bottom, no padding. Throws GfxError naming the picture for an empty
  // size or a pixel count that does not match.
  [[nodiscard]] static std::vector<std::uint8_t> encode(int width, int height, std::span<const std::uint8_t> rgba,
                                                        const std::string& name, const PngEncodeOptions& options = {});
  // The same from a drawing surface's pixels: premultiplied ARGB32 words in native byte order, rows top to bottom,
  // stride bytes apart (at least 4 * width). The file holds their straight form, as Painter::readRect gives it; the
  // conversion runs row by row on the threads that compress, so no straight copy of the picture is made.
  [[nodiscard]] static std::vector<std::uint8_t> encodePremultiplied(int width, int height, const std::uint8_t* argb,
                                                                     std::size_t stride, const std::string& name,
                                                                     const PngEncodeOptions& options = {});

  // The tEXt chunks of a PNG file, keyword and text, in file order; the chunks are walked by their lengths, and a
  // file that is cut short or is no PNG gives what was found before the break.
  [[nodiscard]] static std::vector<std::pair<std::string, std::string>> readText(std::span<const std::uint8_t> png);
};

}  // namespace letrova::gfx
