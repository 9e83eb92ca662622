/*
 * Checks that raw Deflate data put together from separate parts decodes as one stream, with
 * libdeflate as the independent decoder. The tests build the expected bytes beside the joined
 * stream, inflate the stream and compare. A part that others follow must carry no final mark and
 * must end on a byte boundary, because the next part is appended as whole bytes. The block writers
 * are therefore tried both between two ordinary streams and as the last block. Finding the end of
 * a stream, telling a block's size beforehand and combining Adler-32 checksums are checked against
 * libdeflate or the written bytes.
 */
#include "platform/gfx/DeflateJoin.h"

#include "platform/gfx/DeflateRunBlock.h"
#include "platform/gfx/GfxError.h"

#include <gtest/gtest.h>
#include <libdeflate.h>

#include <random>
#include <string>
#include <vector>

namespace letrova::gfx {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes compress(const Bytes& data, int level) {
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
  // The buffer starts at libdeflate's worst-case size, so the compression cannot run out of room,
  // and is then cut to the length really written.
  Bytes out(libdeflate_deflate_compress_bound(compressor, data.size()));
  out.resize(libdeflate_deflate_compress(compressor, data.data(), data.size(), out.data(), out.size()));
  libdeflate_free_compressor(compressor);
  return out;
}

// Inflates a whole raw stream, failing the test when the decoder refuses it or it holds other than `size` bytes.
Bytes inflate(const Bytes& stream, std::size_t size) {
  libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  Bytes out(size);
  std::size_t actual = 0;
  // Given a place for the actual count, libdeflate accepts output shorter than the buffer. A final
  // mark left set in the middle of a joined stream would end decoding there without an error; the
  // resize below then makes the caller's comparison fail.
  const libdeflate_result result =
      libdeflate_deflate_decompress(decompressor, stream.data(), stream.size(), out.data(), out.size(), &actual);
  libdeflate_free_decompressor(decompressor);
  EXPECT_EQ(result, LIBDEFLATE_SUCCESS);
  out.resize(actual);
  return out;
}

// Pieces of every kind a compressor makes blocks of: incompressible bytes (stored blocks), long runs, text, a
// handful of bytes (fixed codes).
std::vector<Bytes> pieces() {
  // The fixed seed gives the same bytes in every run, so a failure can be repeated.
  std::mt19937 random(11);
  // A stored block holds at most 65535 bytes, so 70000 bytes of noise need more than one.
  Bytes noise(70000);
  for (auto& byte : noise) {
    byte = static_cast<std::uint8_t>(random());
  }
  Bytes text;
  for (int i = 0; text.size() < 200000; ++i) {
    // The numbers go 0, 919, 838 and so on, and pass through all 1000 values before repeating, so
    // the lines are alike but neighbours differ.
    const std::string line = "line " + std::to_string(i * 7919 % 1000) + " of the name art\n";
    text.insert(text.end(), line.begin(), line.end());
  }
  return {noise, Bytes(300000, 0), text, Bytes{1, 2, 3}, Bytes(1, 0xAB)};
}

TEST(DeflateJoinTest, StreamsCompressedApartInflateAsOne) {
  for (int level : {1, 6, 12}) {
    Bytes joined;
    Bytes expected;
    const std::vector<Bytes> all = pieces();
    for (std::size_t i = 0; i < all.size(); ++i) {
      const Bytes stream = compress(all[i], level);
      if (i + 1 < all.size()) {
        appendDeflateContinued(joined, stream);
      } else {
        // The last stream is copied unchanged, since its final mark has to end the joined one.
        joined.insert(joined.end(), stream.begin(), stream.end());
      }
      expected.insert(expected.end(), all[i].begin(), all[i].end());
    }
    EXPECT_TRUE(inflate(joined, expected.size()) == expected) << "level " << level;
  }
}

TEST(DeflateJoinTest, FindsTheEndOfTheFinalBlock) {
  for (const Bytes& piece : pieces()) {
    const Bytes stream = compress(piece, 6);
    const DeflateEnd end = findDeflateEnd(stream);
    // endBit counts bits from the start of the stream, so it is rounded up to bytes: 17 bits take
    // 3 bytes, 16 take 2.
    EXPECT_EQ((end.endBit + 7) / 8, stream.size()) << "a stream of " << piece.size() << " bytes";
    EXPECT_LT(end.finalHeaderBit, end.endBit);
    // Deflate fills each byte from its lowest bit, so bit 19 is tested in byte 2 with the mask 1
    // << 3.
    EXPECT_NE(stream[end.finalHeaderBit / 8] & (1u << (end.finalHeaderBit % 8)), 0u) << "the final mark is set there";
  }
}

TEST(DeflateJoinTest, RefusesMalformedStreams) {
  const Bytes stream = compress(pieces()[2], 6);
  const Bytes truncated(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(stream.size() / 2));
  EXPECT_THROW(findDeflateEnd(truncated), GfxError);
  // The lowest bit is the final mark and the next two are the block type: 0x07 is final with type
  // 3. In the next case 0x01 is a final stored block, whose length 5 must be followed by its
  // complement 0xFFFA, not by 5 again.
  EXPECT_THROW(findDeflateEnd(Bytes{0x07}), GfxError) << "a block of the reserved type";
  EXPECT_THROW(findDeflateEnd(Bytes{0x01, 0x05, 0x00, 0x05, 0x00}), GfxError) << "a stored block whose check fails";
  EXPECT_THROW(findDeflateEnd(Bytes{}), GfxError);
}

TEST(DeflateJoinTest, RepeatedRowBlocksInflateToTheirRows) {
  struct Case {
    std::uint8_t filter;
    std::size_t rowBytes;
    std::size_t rows;
  };
  // With filter 0 the filter byte equals the zeros after it, so all rows merge into one run; with
  // filter 2 each row breaks the run. Matches span 3 to 258 bytes, and the short rows lie near
  // those limits.
  const Case cases[] = {{0, 5, 1}, {0, 4321, 1900}, {2, 4, 3}, {2, 5, 1}, {2, 261, 2}, {2, 4321, 700}, {0, 262, 9}};
  for (const Case& test : cases) {
    Bytes row(test.rowBytes, 0);
    row[0] = test.filter;
    Bytes expected;
    for (std::size_t i = 0; i < test.rows; ++i) {
      expected.insert(expected.end(), row.begin(), row.end());
    }
    const std::string label = "filter " + std::to_string(test.filter) + ", " + std::to_string(test.rows) + " rows of " +
                              std::to_string(test.rowBytes);
    // Between two other streams, then as the last block of a stream.
    const Bytes before = compress({9, 9, 9, 9, 9}, 6);
    Bytes middle;
    appendDeflateContinued(middle, before);
    appendRepeatedRowsBlock(middle, test.filter, test.rowBytes, test.rows, false);
    const Bytes after = compress({7}, 6);
    // The stream is added at a whole byte, so this decodes only if the block before it was padded
    // to a byte boundary.
    middle.insert(middle.end(), after.begin(), after.end());
    Bytes wanted{9, 9, 9, 9, 9};
    wanted.insert(wanted.end(), expected.begin(), expected.end());
    wanted.push_back(7);
    EXPECT_TRUE(inflate(middle, wanted.size()) == wanted) << label << ", in the middle";

    Bytes last;
    appendRepeatedRowsBlock(last, test.filter, test.rowBytes, test.rows, true);
    EXPECT_TRUE(inflate(last, expected.size()) == expected) << label << ", last";
    // For 700 rows of 4321 bytes the limit is 64 + 30247 bytes; for a single row of 5 it is just
    // the 64.
    EXPECT_LT(last.size(), 64 + expected.size() / 100) << label << ": runs are cheap";
  }
}

TEST(DeflateJoinTest, RunLengthBlocksInflateToTheirBytes) {
  // Runs around the shortest match (3) and the longest (258), runs that end the bytes, no runs at all, and rows of a
  // filtered picture that are mostly zeros.
  auto runs = [](std::initializer_list<std::pair<std::uint8_t, std::size_t>> list) {
    Bytes bytes;
    for (const auto& [value, count] : list) {
      bytes.insert(bytes.end(), count, value);
    }
    return bytes;
  };
  std::mt19937 random(5);
  Bytes noise(5000);
  for (auto& byte : noise) {
    byte = static_cast<std::uint8_t>(random());
  }
  Bytes sparseRows;
  for (int row = 0; row < 40; ++row) {
    sparseRows.push_back(static_cast<std::uint8_t>(row % 5));
    for (int x = 0; x < 4320; ++x) {
      // Each row has stretches of nine random bytes 700 apart, moved 13 to the left from one row
      // to the next.
      const bool edge = (x + row * 13) % 700 < 9;
      sparseRows.push_back(edge ? static_cast<std::uint8_t>(random()) : 0);
    }
  }
  struct Case {
    std::string label;
    Bytes bytes;
  };
  // Counting one literal to start a run, 259 equal bytes are that literal and one longest match;
  // 260 leave one byte over, 261 two, and 262 three, just enough for another match.
  const Case cases[] = {
      {"one byte", {0xAB}},
      {"two equal", {0, 0}},
      {"three equal", {4, 4, 4}},
      {"short runs", runs({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {0, 1}})},
      {"around the longest match",
       runs({{0, 258}, {1, 259}, {2, 260}, {3, 261}, {4, 262}, {5, 516}, {6, 517}, {7, 518}, {8, 519}})},
      {"a long run of zeros", Bytes(300000, 0)},
      {"a long run of 0xFF after a literal", runs({{9, 1}, {0xFF, 70001}})},
      {"noise", noise},
      {"sparse rows", sparseRows},
  };
  // One vector serves all the calls and is not emptied here, so a result that depended on what an
  // earlier case left in it would fail the comparisons.
  std::vector<std::uint16_t> symbols;
  for (const Case& test : cases) {
    const Bytes before = compress({9, 9, 9, 9, 9}, 6);
    Bytes middle;
    appendDeflateContinued(middle, before);
    appendRunLengthBlock(middle, test.bytes, false, symbols);
    const Bytes after = compress({7}, 6);
    middle.insert(middle.end(), after.begin(), after.end());
    Bytes wanted{9, 9, 9, 9, 9};
    wanted.insert(wanted.end(), test.bytes.begin(), test.bytes.end());
    wanted.push_back(7);
    EXPECT_TRUE(inflate(middle, wanted.size()) == wanted) << test.label << ", in the middle";

    Bytes last;
    appendRunLengthBlock(last, test.bytes, true, symbols);
    EXPECT_TRUE(inflate(last, test.bytes.size()) == test.bytes) << test.label << ", last";
    // A block starts on a byte boundary after another: its stream can be walked as any other.
    EXPECT_EQ((findDeflateEnd(last).endBit + 7) / 8, last.size()) << test.label;
    // The two sizes can be compared because last began empty and holds this block alone.
    EXPECT_EQ(runLengthBlockSize(test.bytes, symbols), last.size()) << test.label << ": the size told before writing";
  }
  Bytes out;
  EXPECT_THROW(appendRunLengthBlock(out, {}, true, symbols), GfxError);
}

TEST(DeflateJoinTest, RunLengthBlocksOfMostlyZerosAreAsSmallAsAGeneralCompressors) {
  // Rows of text over transparency after filtering: short stretches of edges between long runs of zeros.
  std::mt19937 random(8);
  Bytes rows;
  for (int row = 0; row < 60; ++row) {
    rows.push_back(4);
    for (int x = 0; x < 4320; ++x) {
      // Three rows in turn share the same edges, 24 bytes in every 400, before the pattern moves
      // by 40.
      const bool edge = (x + (row / 3) * 40) % 400 < 24;
      rows.push_back(edge ? static_cast<std::uint8_t>(random() % 9) : 0);
    }
  }
  Bytes block;
  std::vector<std::uint16_t> symbols;
  appendRunLengthBlock(block, rows, true, symbols);
  const std::size_t general = compress(rows, 2).size();
  // The block may be up to a tenth larger: against 10000 general bytes it must stay below 11000.
  EXPECT_LT(block.size(), general * 11 / 10) << "run-length " << block.size() << ", general " << general;
}

TEST(DeflateJoinTest, CombinedAdlerEqualsTheAdlerOfBothRuns) {
  const std::vector<Bytes> all = pieces();
  for (std::size_t i = 0; i + 1 < all.size(); ++i) {
    Bytes both = all[i];
    both.insert(both.end(), all[i + 1].begin(), all[i + 1].end());
    const std::uint32_t first = libdeflate_adler32(1, all[i].data(), all[i].size());
    const std::uint32_t second = libdeflate_adler32(1, all[i + 1].data(), all[i + 1].size());
    // Both sums start from 1, so the combination must not count that start twice. The second
    // lengths include 300000, beyond the Adler modulus of 65521, so reducing the length is covered
    // too.
    EXPECT_EQ(combineAdler32(first, second, all[i + 1].size()), libdeflate_adler32(1, both.data(), both.size()));
  }
}

}  // namespace
}  // namespace letrova::gfx
