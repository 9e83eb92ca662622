#pragma once

// A DEFLATE block written directly, with no search for matches, for data known to be runs: a row of a filtered
// picture that is one filter byte followed by zeros, repeated. Fully transparent and flat areas of a picture filter to
// exactly that, and writing their block is much cheaper than asking a general compressor to find the runs again.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace letrova::gfx {

// Appends to `out` (which must end on a byte boundary of a stream) one dynamic-Huffman block for `rows` copies of
// [filter, 0, 0, ... 0] of `rowBytes` bytes each (rowBytes >= 4). The block refers to nothing before it. A final
// block ends the stream (padded to a byte); any other is followed by an empty stored block, so that the next block
// or stream starts on a byte boundary (see DeflateJoin.h).
void appendRepeatedRowsBlock(std::vector<std::uint8_t>& out, std::uint8_t filter, std::size_t rowBytes,
                             std::size_t rows, bool final);

}  // namespace letrova::gfx
