#pragma once

// DEFLATE blocks written directly, with no search for matches, for data that is mostly runs.
// - A row of a filtered picture that is one filter byte followed by zeros, repeated: fully transparent and flat areas
//   of a picture filter to exactly that, and writing their block is much cheaper than asking a general compressor to
//   find the runs again.
// - Any bytes, coded as runs: rows of a filtered picture that are mostly transparent (text over transparency) are
//   long runs of zeros between short stretches of edges, which a run-length code packs about as tightly as a general
//   compressor at its fast levels, in a fraction of its time (a general compressor pays for every byte of a run).

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace letrova::gfx {

// Appends to `out` (which must end on a byte boundary of a stream) one dynamic-Huffman block for `rows` copies of
// [filter, 0, 0, ... 0] of `rowBytes` bytes each (rowBytes >= 4). The block refers to nothing before it. A final
// block ends the stream (padded to a byte); any other is followed by an empty stored block, so that the next block
// or stream starts on a byte boundary (see DeflateJoin.h).
void appendRepeatedRowsBlock(std::vector<std::uint8_t>& out, std::uint8_t filter, std::size_t rowBytes,
                             std::size_t rows, bool final);

// Appends to `out` (which must end on a byte boundary of a stream) one dynamic-Huffman block holding `bytes` (not
// empty), each byte that differs from the one before it a literal and the bytes that repeat it matches at distance 1.
// The block refers to nothing before it; final as above. symbols: scratch memory, reused from call to call.
void appendRunLengthBlock(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes, bool final,
                          std::vector<std::uint16_t>& symbols);

// The bytes of the final block appendRunLengthBlock would write for `bytes` (not empty), without writing it.
std::size_t runLengthBlockSize(std::span<const std::uint8_t> bytes, std::vector<std::uint16_t>& symbols);

}  // namespace letrova::gfx
