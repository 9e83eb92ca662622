#include "platform/gfx/DeflateRunBlock.h"

#include "platform/gfx/GfxError.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace letrova::gfx {

namespace {

constexpr int kEndOfBlock = 256;
constexpr int kLiteralCodes = 286;
constexpr int kMaxCodeBits = 15;
constexpr int kMaxLengthCodeBits = 7;
constexpr int kMaxMatch = 258;
constexpr int kMinMatch = 3;

// Indexed by length symbol minus 257, together with kLengthExtra: the shortest match of each
// symbol and the number of extra bits that select a longer one. Length 258 has the last entry to
// itself.
constexpr std::array<int, 29> kLengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

static_assert(std::endian::native == std::endian::little, "the bit writer stores its buffer's low bytes as they are");

// Bits packed lowest first, as DEFLATE wants them, into room made up front for a known number of bits; finish() trims
// `out` to what was written.
class BitWriter {
 public:
  BitWriter(std::vector<std::uint8_t>& out, std::size_t bits) : m_out(out), m_start(out.size()) {
    // Eight spare bytes: the buffer is stored four bytes at a time.
    out.resize(m_start + (bits + 7) / 8 + 8);
    m_at = out.data() + m_start;
  }

  // count: at most 32 bits. Called for every symbol of a block, so kept inline.
  [[gnu::always_inline]] void put(std::uint32_t value, int count) {
    m_bits |= static_cast<std::uint64_t>(value) << m_count;
    m_count += count;
    if (m_count >= 32) {
      std::memcpy(m_at, &m_bits, 4);
      m_at += 4;
      m_bits >>= 32;
      m_count -= 32;
    }
  }
  // Pads with zero bits to a byte boundary and stores what is buffered.
  void alignToByte() {
    const int bytes = (m_count + 7) / 8;
    std::memcpy(m_at, &m_bits, 8);
    m_at += bytes;
    m_bits = 0;
    m_count = 0;
  }
  void finish() {
    alignToByte();
    m_out.resize(static_cast<std::size_t>(m_at - m_out.data()));
  }

 private:
  std::vector<std::uint8_t>& m_out;
  std::size_t m_start;
  std::uint8_t* m_at = nullptr;
  std::uint64_t m_bits = 0;
  int m_count = 0;
};

// Code lengths of a Huffman code for the given symbol counts, none longer than maxBits. Unused symbols get 0. At
// least two symbols always get a code, so that the code is complete as strict decoders want it.
std::vector<std::uint8_t> huffmanLengths(std::span<const std::uint32_t> counts, int maxBits) {
  // The used symbols by weight, lightest first (ties by symbol), as (weight << 16) | symbol.
  std::vector<std::uint64_t> sorted;
  sorted.reserve(counts.size());
  for (std::size_t symbol = 0; symbol < counts.size(); ++symbol) {
    if (counts[symbol] != 0) {
      sorted.push_back(std::uint64_t{counts[symbol]} << 16 | symbol);
    }
  }
  for (std::size_t symbol = 0; sorted.size() < 2; ++symbol) {
    if (counts[symbol] == 0) {
      sorted.push_back(std::uint64_t{1} << 16 | symbol);
    }
  }
  std::sort(sorted.begin(), sorted.end());
  const std::size_t n = sorted.size();
  // The optimal lengths, computed in place over the sorted weights: first the tree's parents, then the depths of the
  // inner nodes, then those of the leaves; afterwards depth[i] is the length of the i-th lightest symbol.
  std::vector<std::uint64_t> depth(n);
  for (std::size_t i = 0; i < n; ++i) {
    depth[i] = sorted[i] >> 16;
  }
  depth[0] += depth[1];
  std::size_t root = 0;
  std::size_t leaf = 2;
  for (std::size_t next = 1; next + 1 < n; ++next) {
    if (leaf >= n || depth[root] < depth[leaf]) {
      depth[next] = depth[root];
      depth[root++] = next;
    } else {
      depth[next] = depth[leaf++];
    }
    if (leaf >= n || (root < next && depth[root] < depth[leaf])) {
      depth[next] += depth[root];
      depth[root++] = next;
    } else {
      depth[next] += depth[leaf++];
    }
  }
  depth[n - 2] = 0;
  for (std::size_t next = n - 2; next-- > 0;) {
    depth[next] = depth[depth[next]] + 1;
  }
  {
    std::size_t available = 1;
    std::size_t used = 0;
    std::uint64_t level = 0;
    std::ptrdiff_t inner = static_cast<std::ptrdiff_t>(n) - 2;
    std::ptrdiff_t next = static_cast<std::ptrdiff_t>(n) - 1;
    while (available > 0) {
      while (inner >= 0 && depth[static_cast<std::size_t>(inner)] == level) {
        ++used;
        --inner;
      }
      while (available > used) {
        depth[static_cast<std::size_t>(next--)] = level;
        --available;
      }
      available = 2 * used;
      ++level;
      used = 0;
    }
  }
  std::vector<int> lengthCount(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    ++lengthCount[static_cast<std::size_t>(depth[i])];
  }
  // Too long codes: move leaves up the way the JPEG standard's length limiting does, keeping the code complete.
  for (int bits = static_cast<int>(n); bits > maxBits; --bits) {
    while (lengthCount[static_cast<std::size_t>(bits)] > 0) {
      int shorter = bits - 2;
      while (lengthCount[static_cast<std::size_t>(shorter)] == 0) {
        --shorter;
      }
      lengthCount[static_cast<std::size_t>(bits)] -= 2;
      lengthCount[static_cast<std::size_t>(bits - 1)] += 1;
      lengthCount[static_cast<std::size_t>(shorter + 1)] += 2;
      lengthCount[static_cast<std::size_t>(shorter)] -= 1;
    }
  }
  // The heaviest symbols take the shortest lengths.
  std::vector<std::uint8_t> lengths(counts.size(), 0);
  std::size_t at = n;
  for (int bits = 1; bits <= std::min(maxBits, static_cast<int>(n)); ++bits) {
    for (int k = 0; k < lengthCount[static_cast<std::size_t>(bits)]; ++k) {
      lengths[static_cast<std::size_t>(sorted[--at] & 0xFFFF)] = static_cast<std::uint8_t>(bits);
    }
  }
  return lengths;
}

// Canonical codes for the lengths, bit-reversed for a writer that packs lowest bit first.
std::vector<std::uint16_t> canonicalCodes(std::span<const std::uint8_t> lengths) {
  // The numbering must follow the canonical rule exactly, because the block carries only the
  // lengths and a decoder rebuilds the codes from them.
  std::array<int, kMaxCodeBits + 2> count{};
  for (std::uint8_t length : lengths) {
    ++count[length];
  }
  count[0] = 0;
  std::array<std::uint32_t, kMaxCodeBits + 2> next{};
  std::uint32_t code = 0;
  for (int bits = 1; bits <= kMaxCodeBits; ++bits) {
    code = (code + static_cast<std::uint32_t>(count[static_cast<std::size_t>(bits - 1)])) << 1;
    next[static_cast<std::size_t>(bits)] = code;
  }
  std::vector<std::uint16_t> codes(lengths.size(), 0);
  for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
    const int length = lengths[symbol];
    if (length == 0) {
      continue;
    }
    const std::uint32_t value = next[static_cast<std::size_t>(length)]++;
    std::uint32_t reversed = 0;
    for (int i = 0; i < length; ++i) {
      reversed = (reversed << 1) | ((value >> i) & 1u);
    }
    codes[symbol] = static_cast<std::uint16_t>(reversed);
  }
  return codes;
}

// One code-length instruction of the block header: a length (0..15) or a repeat code (16, 17, 18) with its extra.
struct LengthOp {
  int symbol;
  int extra;
};

// Turns the lengths into header instructions, using repeat codes where a run is long enough. A run
// may cross from the literal lengths into the distance lengths, as the format treats them as one
// sequence.
std::vector<LengthOp> runLengthEncode(std::span<const std::uint8_t> lengths) {
  std::vector<LengthOp> ops;
  for (std::size_t i = 0; i < lengths.size();) {
    const std::uint8_t value = lengths[i];
    std::size_t run = 1;
    while (i + run < lengths.size() && lengths[i + run] == value) {
      ++run;
    }
    i += run;
    if (value == 0) {
      // Code 18 stands for 11 to 138 zeros. A run of 150 becomes 138 with extra 127 and then 12
      // with extra 1; a run of 140 leaves 2 zeros, which are written singly.
      while (run >= 11) {
        const std::size_t take = std::min<std::size_t>(run, 138);
        ops.push_back({18, static_cast<int>(take - 11)});
        run -= take;
      }
      if (run >= 3) {
        ops.push_back({17, static_cast<int>(run - 3)});
        run = 0;
      }
    } else {
      // Code 16 repeats the previous length, so the value must be written once first. Nine lengths
      // of 8 become one 8, a repeat of 6 with extra 3, and two more single 8s.
      ops.push_back({value, 0});
      --run;
      while (run >= 3) {
        const std::size_t take = std::min<std::size_t>(run, 6);
        ops.push_back({16, static_cast<int>(take - 3)});
        run -= take;
      }
    }
    for (; run > 0; --run) {
      ops.push_back({value, 0});
    }
  }
  return ops;
}

// The symbols of the block, given to a sink twice: once to count them, once to write them. Every match has
// distance 1 (distance code 0), repeating the zero before it.
template <typename Sink>
void forEachSymbol(std::uint8_t filter, std::size_t rowBytes, std::size_t rows, Sink&& sink) {
  // Needs a zero literal directly before it, since its matches copy from one byte back.
  auto zeros = [&](std::size_t count) {
    while (count > 0) {
      if (count < static_cast<std::size_t>(kMinMatch)) {
        for (; count > 0; --count) {
          sink.literal(0);
        }
        return;
      }
      std::size_t take = std::min<std::size_t>(count, kMaxMatch);
      // Never leave a tail too short for a match.
      if (count - take > 0 && count - take < static_cast<std::size_t>(kMinMatch)) {
        // For 260 zeros a match of 258 would leave 2, so 257 are taken and the last 3 form a match
        // of their own.
        take = count - kMinMatch;
      }
      sink.match(static_cast<int>(take));
      count -= take;
    }
  };
  if (filter == 0) {
    // The whole run is zero bytes, one stretch across the rows.
    sink.literal(0);
    // One zero has just gone out as the literal that the first match copies from.
    zeros(rows * rowBytes - 1);
    return;
  }
  for (std::size_t row = 0; row < rows; ++row) {
    sink.literal(filter);
    // The byte before this one is the filter, which is not zero here, so each row needs its own
    // zero literal before matches can start. A row of 6 bytes gives the filter, a zero and a match
    // of 4.
    sink.literal(0);
    zeros(rowBytes - 2);
  }
}

// The length symbol (less 257) of each match length 3 to 258.
constexpr std::array<std::uint8_t, kMaxMatch + 1> kLengthSymbolIndex = [] {
  std::array<std::uint8_t, kMaxMatch + 1> table{};
  for (int length = kMinMatch; length <= kMaxMatch; ++length) {
    int index = static_cast<int>(kLengthBase.size()) - 1;
    while (kLengthBase[static_cast<std::size_t>(index)] > length) {
      --index;
    }
    table[static_cast<std::size_t>(length)] = static_cast<std::uint8_t>(index);
  }
  return table;
}();

int lengthSymbolIndex(int length) { return kLengthSymbolIndex[static_cast<std::size_t>(length)]; }

// The symbol counts of a block: literal/length symbols (the end of block included) and distance symbols.
struct BlockCounts {
  std::array<std::uint32_t, kLiteralCodes> literals{};
  std::array<std::uint32_t, 30> distances{};
};

// A dynamic-Huffman block's codes and header, and its exact size in bits.
struct BlockCodes {
  std::vector<std::uint8_t> literalLengths;
  std::vector<std::uint8_t> distanceLengths;
  std::vector<std::uint16_t> literalCodes;
  std::vector<std::uint16_t> distanceCodes;
  std::vector<LengthOp> ops;
  std::vector<std::uint8_t> opLengths;
  std::vector<std::uint16_t> opCodes;
  int literalCount = 0;
  int distanceCount = 0;
  int opLengthCount = 0;
  std::size_t bits = 0;  // the header, the symbols and the end of block
};

constexpr std::array<int, 19> kOpOrder{16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
constexpr std::array<int, 19> kOpExtraBits{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};
constexpr std::array<int, 30> kDistanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The codes for the counts (the end of block counted once here).
BlockCodes blockCodes(BlockCounts counts) {
  counts.literals[kEndOfBlock] = 1;
  BlockCodes codes;
  codes.literalLengths = huffmanLengths(counts.literals, kMaxCodeBits);
  codes.distanceLengths = huffmanLengths(counts.distances, kMaxCodeBits);
  codes.literalCount = kLiteralCodes;
  while (codes.literalLengths[static_cast<std::size_t>(codes.literalCount - 1)] == 0) {
    --codes.literalCount;
  }
  codes.distanceCount = static_cast<int>(codes.distanceLengths.size());
  while (codes.distanceLengths[static_cast<std::size_t>(codes.distanceCount - 1)] == 0) {
    --codes.distanceCount;
  }
  std::vector<std::uint8_t> allLengths(codes.literalLengths.begin(), codes.literalLengths.begin() + codes.literalCount);
  allLengths.insert(allLengths.end(), codes.distanceLengths.begin(),
                    codes.distanceLengths.begin() + codes.distanceCount);
  codes.ops = runLengthEncode(allLengths);
  std::array<std::uint32_t, 19> opCounts{};
  for (const LengthOp& op : codes.ops) {
    ++opCounts[static_cast<std::size_t>(op.symbol)];
  }
  codes.opLengths = huffmanLengths(opCounts, kMaxLengthCodeBits);
  codes.opCodes = canonicalCodes(codes.opLengths);
  codes.opLengthCount = 19;
  while (codes.opLengthCount > 4 &&
         codes.opLengths[static_cast<std::size_t>(kOpOrder[static_cast<std::size_t>(codes.opLengthCount - 1)])] == 0) {
    --codes.opLengthCount;
  }
  codes.literalCodes = canonicalCodes(codes.literalLengths);
  codes.distanceCodes = canonicalCodes(codes.distanceLengths);

  std::size_t bits = 3 + 5 + 5 + 4 + 3 * static_cast<std::size_t>(codes.opLengthCount);
  for (const LengthOp& op : codes.ops) {
    bits += codes.opLengths[static_cast<std::size_t>(op.symbol)] +
            static_cast<std::size_t>(kOpExtraBits[static_cast<std::size_t>(op.symbol)]);
  }
  for (std::size_t symbol = 0; symbol < kLiteralCodes; ++symbol) {
    const std::size_t extra = symbol > 256 ? static_cast<std::size_t>(kLengthExtra[symbol - 257]) : 0;
    bits += counts.literals[symbol] * (codes.literalLengths[symbol] + extra);
  }
  for (std::size_t symbol = 0; symbol < counts.distances.size(); ++symbol) {
    bits +=
        counts.distances[symbol] * (codes.distanceLengths[symbol] + static_cast<std::size_t>(kDistanceExtra[symbol]));
  }
  codes.bits = bits;
  return codes;
}

// The block's size in bits as appendBlockWith writes it: the trailing empty stored block of a block that is not final
// adds 3 bits, padding and 4 bytes.
std::size_t writtenBits(const BlockCodes& codes, bool final) { return codes.bits + (final ? 0 : 3 + 7 + 32); }

void writeHeader(BitWriter& bits, const BlockCodes& codes, bool final) {
  bits.put(final ? 1 : 0, 1);
  bits.put(2, 2);  // dynamic Huffman codes
  bits.put(static_cast<std::uint32_t>(codes.literalCount - 257), 5);
  bits.put(static_cast<std::uint32_t>(codes.distanceCount - 1), 5);
  bits.put(static_cast<std::uint32_t>(codes.opLengthCount - 4), 4);
  for (int i = 0; i < codes.opLengthCount; ++i) {
    bits.put(codes.opLengths[static_cast<std::size_t>(kOpOrder[static_cast<std::size_t>(i)])], 3);
  }
  for (const LengthOp& op : codes.ops) {
    const auto symbol = static_cast<std::size_t>(op.symbol);
    bits.put(codes.opCodes[symbol], codes.opLengths[symbol]);
    bits.put(static_cast<std::uint32_t>(op.extra), kOpExtraBits[symbol]);
  }
}

void writeEnd(BitWriter& bits, const BlockCodes& codes, bool final) {
  bits.put(codes.literalCodes[kEndOfBlock], codes.literalLengths[kEndOfBlock]);
  if (!final) {
    bits.put(0, 3);  // an empty stored block: the next one starts on a byte boundary
    bits.alignToByte();
    bits.put(0x0000, 16);
    bits.put(0xFFFF, 16);
  }
  bits.finish();
}

// Writes one dynamic-Huffman block of the symbols `forEach` gives (to a sink with literal(value) and match(length),
// every match at distance 1), called twice: once to count, once to write. A final block ends the stream, padded to a
// byte; any other is followed by an empty stored block.
template <typename ForEach>
void appendBlock(std::vector<std::uint8_t>& out, bool final, ForEach&& forEach) {
  BlockCounts counts;
  struct Counter {
    BlockCounts& counts;
    void literal(int value) { ++counts.literals[static_cast<std::size_t>(value)]; }
    void match(int length) {
      ++counts.literals[static_cast<std::size_t>(257 + lengthSymbolIndex(length))];
      ++counts.distances[0];
    }
  };
  forEach(Counter{counts});
  const BlockCodes codes = blockCodes(counts);
  BitWriter bits(out, writtenBits(codes, final));
  writeHeader(bits, codes, final);
  struct Writer {
    BitWriter& bits;
    const BlockCodes& codes;
    void literal(int value) {
      bits.put(codes.literalCodes[static_cast<std::size_t>(value)],
               codes.literalLengths[static_cast<std::size_t>(value)]);
    }
    void match(int length) {
      const int index = lengthSymbolIndex(length);
      const auto symbol = static_cast<std::size_t>(257 + index);
      bits.put(codes.literalCodes[symbol], codes.literalLengths[symbol]);
      bits.put(static_cast<std::uint32_t>(length - kLengthBase[static_cast<std::size_t>(index)]),
               kLengthExtra[static_cast<std::size_t>(index)]);
      bits.put(codes.distanceCodes[0], codes.distanceLengths[0]);
    }
  };
  forEach(Writer{bits, codes});
  writeEnd(bits, codes, final);
}

// A match of length 3 to 258 as its symbol: 0 to 255 are literals, kMatchSymbol + length a match at distance 1.
constexpr std::uint16_t kMatchSymbol = 256;

// The run-length symbols of `bytes`: each byte that differs from the one before is a literal, and the bytes that
// repeat it become matches at distance 1.
void runLengthSymbols(std::span<const std::uint8_t> bytes, std::vector<std::uint16_t>& symbols, BlockCounts& counts) {
  // Each symbol stands for at least one byte.
  symbols.resize(bytes.size());
  std::uint16_t* out = symbols.data();
  const std::uint8_t* data = bytes.data();
  const std::size_t size = bytes.size();
  for (std::size_t at = 0; at < size;) {
#if defined(__SSE2__)
    // Sixteen bytes at a time while none of them starts a run (a byte and the three after it equal): all literals.
    while (at + 19 <= size) {
      auto load = [&](std::size_t from) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from)); };
      const __m128i first = load(at);
      const __m128i second = load(at + 1);
      const __m128i third = load(at + 2);
      const __m128i fourth = load(at + 3);
      const unsigned starts = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(
          _mm_and_si128(_mm_cmpeq_epi8(first, second), _mm_cmpeq_epi8(second, third)), _mm_cmpeq_epi8(third, fourth))));
      const int literals = starts == 0 ? 16 : std::countr_zero(starts);
      if (literals == 16) {
        const __m128i zero = _mm_setzero_si128();
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(first, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(first, zero));
        out += 16;
      } else {
        for (int i = 0; i < literals; ++i) {
          *out++ = data[at + static_cast<std::size_t>(i)];
        }
      }
      for (int i = 0; i < literals; ++i) {
        ++counts.literals[data[at + static_cast<std::size_t>(i)]];
      }
      at += static_cast<std::size_t>(literals);
      if (literals < 16) {
        break;
      }
    }
    if (at >= size) {
      break;
    }
#endif
    const std::uint8_t value = data[at++];
    *out++ = value;
    ++counts.literals[value];
    // Most literals (the edges between transparent stretches) start no run: three bytes tell.
    if (at + 3 > size || data[at] != value || data[at + 1] != value || data[at + 2] != value) {
      continue;
    }
    // The bytes after it that repeat it, eight at a time.
    const std::uint64_t pattern = 0x0101010101010101ull * value;
    std::size_t run = 3;
    for (;;) {
      if (at + run + 8 > size) {
        while (at + run < size && data[at + run] == value) {
          ++run;
        }
        break;
      }
      std::uint64_t word = 0;
      std::memcpy(&word, data + at + run, 8);
      const std::uint64_t differ = word ^ pattern;
      if (differ != 0) {
        run += static_cast<std::size_t>(std::countr_zero(differ) / 8);
        break;
      }
      run += 8;
    }
    at += run;
    while (run >= static_cast<std::size_t>(kMinMatch)) {
      std::size_t take = std::min<std::size_t>(run, kMaxMatch);
      // Never leave a tail too short for a match.
      if (run - take > 0 && run - take < static_cast<std::size_t>(kMinMatch)) {
        take = run - kMinMatch;
      }
      *out++ = static_cast<std::uint16_t>(kMatchSymbol + take);
      ++counts.literals[static_cast<std::size_t>(257 + lengthSymbolIndex(static_cast<int>(take)))];
      ++counts.distances[0];
      run -= take;
    }
    counts.literals[value] += static_cast<std::uint32_t>(run);
    for (; run > 0; --run) {
      *out++ = value;
    }
  }
  symbols.resize(static_cast<std::size_t>(out - symbols.data()));
}

}  // namespace

void appendRepeatedRowsBlock(std::vector<std::uint8_t>& out, std::uint8_t filter, std::size_t rowBytes,
                             std::size_t rows, bool final) {
  if (rowBytes < 4 || rows == 0) {
    throw GfxError("deflate run block: rows of " + std::to_string(rowBytes) + " bytes, " + std::to_string(rows) +
                   " rows");
  }
  appendBlock(out, final, [&](auto&& sink) { forEachSymbol(filter, rowBytes, rows, sink); });
}

void appendRunLengthBlock(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes, bool final,
                          std::vector<std::uint16_t>& symbols) {
  if (bytes.empty()) {
    throw GfxError("deflate run-length block: no bytes");
  }
  BlockCounts counts;
  runLengthSymbols(bytes, symbols, counts);
  const BlockCodes codes = blockCodes(counts);
  // Each literal's code, and each match length's code with its extra bits, as one put; the distance is always code 0.
  std::array<std::uint32_t, kMatchSymbol> literalPuts{};
  for (std::size_t value = 0; value < kMatchSymbol; ++value) {
    literalPuts[value] = static_cast<std::uint32_t>(codes.literalCodes[value]) |
                         static_cast<std::uint32_t>(codes.literalLengths[value]) << 24;
  }
  std::array<std::uint32_t, kMaxMatch + 1> matchPuts{};
  for (int length = kMinMatch; length <= kMaxMatch; ++length) {
    const int index = lengthSymbolIndex(length);
    const auto symbol = static_cast<std::size_t>(257 + index);
    const std::uint32_t code = codes.literalCodes[symbol];
    const std::uint32_t extra = static_cast<std::uint32_t>(length - kLengthBase[static_cast<std::size_t>(index)]);
    const std::uint32_t bits = codes.literalLengths[symbol];
    matchPuts[static_cast<std::size_t>(length)] =
        (code | extra << bits) | (bits + static_cast<std::uint32_t>(kLengthExtra[static_cast<std::size_t>(index)]))
                                     << 24;
  }
  const std::uint32_t distanceCode = codes.distanceCodes[0];
  const int distanceBits = codes.distanceLengths[0];

  BitWriter bits(out, writtenBits(codes, final));
  writeHeader(bits, codes, final);
  for (const std::uint16_t symbol : symbols) {
    if (symbol < kMatchSymbol) {
      const std::uint32_t put = literalPuts[symbol];
      bits.put(put & 0xFFFFFFu, static_cast<int>(put >> 24));
    } else {
      const std::uint32_t put = matchPuts[symbol - kMatchSymbol];
      bits.put(put & 0xFFFFFFu, static_cast<int>(put >> 24));
      bits.put(distanceCode, distanceBits);
    }
  }
  writeEnd(bits, codes, final);
}

std::size_t runLengthBlockSize(std::span<const std::uint8_t> bytes, std::vector<std::uint16_t>& symbols) {
  if (bytes.empty()) {
    throw GfxError("deflate run-length block: no bytes");
  }
  BlockCounts counts;
  runLengthSymbols(bytes, symbols, counts);
  return (blockCodes(counts).bits + 7) / 8;
}

}  // namespace letrova::gfx
