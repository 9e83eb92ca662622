#pragma once

// Joining raw DEFLATE streams compressed apart (strips of a picture on several threads) into one stream.
//
// A stream ends with a block marked final, and a decoder stops there. To let the next stream follow, the final mark
// of every stream but the last is cleared and an empty stored block is put after it, which pads to a byte boundary,
// as a sync flush of zlib does: the streams then join by plain byte concatenation. Finding the final block needs a
// walk over the stream's Huffman codes (the format has no block lengths); the walk reads codes only, it writes no
// output, and costs a small part of what compressing the stream did.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace letrova::gfx {

// Where a raw DEFLATE stream's final block starts (the bit of its final mark) and where it ends (the bit after its
// end-of-block code), counted from the first byte's lowest bit.
struct DeflateEnd {
  std::size_t finalHeaderBit = 0;
  std::size_t endBit = 0;
};

// Walks a complete raw DEFLATE stream. Throws GfxError when the stream is malformed or ends early.
DeflateEnd findDeflateEnd(std::span<const std::uint8_t> stream);

// Appends a complete raw DEFLATE stream to `out` so that another stream can follow: its final mark cleared, its
// padding bits zeroed and an empty stored block after it. `out` must end on a byte boundary of a stream (as it does
// when it holds only streams appended this way, or a zlib header). Throws GfxError for a malformed stream.
void appendDeflateContinued(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> stream);

// Adler-32 of two byte runs in a row, from the checksum of each and the length of the second (zlib's combine).
std::uint32_t combineAdler32(std::uint32_t first, std::uint32_t second, std::size_t secondLength);

}  // namespace letrova::gfx
