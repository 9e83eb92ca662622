#include "platform/gfx/DeflateJoin.h"

#include "platform/gfx/GfxError.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

namespace letrova::gfx {

namespace {

[[noreturn]] void malformed(const char* what) { throw GfxError(std::string("deflate stream: ") + what); }

static_assert(std::endian::native == std::endian::little, "the bit reader loads 8 stream bytes as one word");

// Bits read lowest first, as DEFLATE packs them. Reading past the end yields zero bits and is caught by
// checkInside(), so the inner loop needs no bounds test per code.
class BitReader {
 public:
  explicit BitReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  std::uint32_t peek(int count) {
    refill();
    return static_cast<std::uint32_t>(m_bits & ((std::uint64_t{1} << count) - 1));
  }
  // The buffered bits, at least 56 of them after refill() (zeros past the end).
  std::uint64_t bits() const { return m_bits; }
  void skip(int count) {
    m_bits >>= count;
    m_count -= count;
  }
  std::uint32_t take(int count) {
    const std::uint32_t value = peek(count);
    skip(count);
    return value;
  }
  // The position of the next unread bit.
  std::size_t position() const { return m_next * 8 - static_cast<std::size_t>(m_count); }
  void alignToByte() { skip(m_count % 8); }
  void skipBytes(std::size_t count) {
    // Called on a byte boundary: drop the buffered whole bytes first.
    const std::size_t target = position() / 8 + count;
    m_bits = 0;
    m_count = 0;
    m_next = std::min(target, m_bytes.size());
    if (target > m_bytes.size()) {
      malformed("a stored block runs past the end");
    }
  }
  void checkInside() const {
    if (position() > m_bytes.size() * 8) {
      malformed("the stream ends inside a block");
    }
  }

  void refill() {
    // Afterwards 56 to 63 bits are buffered. With 10 bits left, for example, (63 - 10) / 8 = 6
    // bytes are added, which gives 58.
    if (m_count > 56) {
      return;
    }
    // Whole bytes that fit into the buffer, from one unaligned load while the stream has 8 bytes left.
    const int bytes = (63 - m_count) / 8;
    if (m_next + 8 <= m_bytes.size()) {
      std::uint64_t word = 0;
      std::memcpy(&word, m_bytes.data() + m_next, 8);
      // The load may also set bits above the new m_count. They belong to the byte at the new
      // m_next, so the next refill ORs the same values into the same places and changes nothing.
      m_bits |= word << m_count;
      m_next += static_cast<std::size_t>(bytes);
      m_count += bytes * 8;
      return;
    }
    for (int i = 0; i < bytes; ++i) {
      // m_next keeps counting past the end, so position() passes the stream's size once made-up
      // zero bits are consumed. Zero bits that are only buffered do not count.
      const std::uint64_t byte = m_next < m_bytes.size() ? m_bytes[m_next] : 0;
      m_bits |= byte << m_count;
      m_count += 8;
      ++m_next;
    }
  }

 private:
  std::span<const std::uint8_t> m_bytes;
  std::uint64_t m_bits = 0;
  int m_count = 0;
  std::size_t m_next = 0;
};

// A canonical Huffman decoder: one table on the first kPrimaryBits bits, and for longer codes a second table per
// prefix, like zlib's inflate. Built once per block. Each entry also knows how many extra bits follow its code, so
// that skipping a symbol with its extra bits is one table read and one shift.
class HuffmanDecoder {
 public:
  static constexpr int kPrimaryBits = 10;
  static constexpr int kMaxBits = 15;

  struct Entry {
    std::uint16_t symbol = 0;  // the symbol, or the start of the second table
    std::uint8_t length = 0;   // 0: no code here
    std::uint8_t sub = 0;      // 1: the entry links to a second table
    std::uint8_t total = 0;    // the code's length and its extra bits
  };

  // Builds the code from the code lengths of the symbols (0 = unused); extraBits(symbol): the extra bits that follow
  // the symbol's code. An over-subscribed set of lengths is refused; an incomplete one is kept, and reading an
  // unassigned code is refused by decode() and gives an entry of length 0 from lookup().
  template <typename ExtraBits>
  void build(std::span<const std::uint8_t> lengths, ExtraBits extraBits) {
    std::array<int, kMaxBits + 1> count{};
    int maxLength = 0;
    for (std::uint8_t length : lengths) {
      ++count[length];
      maxLength = std::max<int>(maxLength, length);
    }
    count[0] = 0;
    int left = 1;
    for (int bits = 1; bits <= kMaxBits; ++bits) {
      left = left * 2 - count[bits];
      if (left < 0) {
        malformed("an over-subscribed Huffman code");
      }
    }
    m_subBits = std::max(0, maxLength - kPrimaryBits);
    const std::size_t subSize = std::size_t{1} << m_subBits;
    m_table.assign(std::size_t{1} << kPrimaryBits, Entry{});
    std::array<std::uint32_t, kMaxBits + 2> next{};
    std::uint32_t code = 0;
    for (int bits = 1; bits <= kMaxBits; ++bits) {
      code = (code + static_cast<std::uint32_t>(count[bits - 1])) << 1;
      next[bits] = code;
    }
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
      const int length = lengths[symbol];
      if (length == 0) {
        continue;
      }
      const std::uint32_t reversed = reverse(next[length]++, length);
      const Entry entry{static_cast<std::uint16_t>(symbol), static_cast<std::uint8_t>(length), 0,
                        static_cast<std::uint8_t>(length + extraBits(static_cast<int>(symbol)))};
      if (length <= kPrimaryBits) {
        for (std::uint32_t fill = reversed; fill < (1u << kPrimaryBits); fill += 1u << length) {
          m_table[fill] = entry;
        }
        continue;
      }
      const std::uint32_t prefix = reversed & ((1u << kPrimaryBits) - 1);
      if (m_table[prefix].sub == 0) {
        m_table[prefix] = Entry{static_cast<std::uint16_t>(m_table.size()), 0, 1, 0};
        m_table.resize(m_table.size() + subSize, Entry{});
      }
      const std::size_t second = m_table[prefix].symbol;
      for (std::uint32_t fill = reversed >> kPrimaryBits; fill < subSize; fill += 1u << (length - kPrimaryBits)) {
        m_table[second + fill] = entry;
      }
    }
  }

  // Reads one code (without its extra bits) and gives its symbol.
  int decode(BitReader& in) const {
    in.refill();
    const Entry& entry = lookup(in.bits());
    if (entry.length == 0) {
      malformed("a Huffman code that is not assigned");
    }
    in.skip(entry.length);
    return entry.symbol;
  }

  // The entry of the code at the start of `bits` (at least kMaxBits of them).
  const Entry& lookup(std::uint64_t bits) const {
    const Entry& first = m_table[bits & ((1u << kPrimaryBits) - 1)];
    if (first.sub == 0) {
      return first;
    }
    return m_table[first.symbol + ((bits >> kPrimaryBits) & ((1u << m_subBits) - 1))];
  }

 private:
  static std::uint32_t reverse(std::uint32_t code, int length) {
    std::uint32_t result = 0;
    for (int i = 0; i < length; ++i) {
      result = (result << 1) | ((code >> i) & 1u);
    }
    return result;
  }

  std::vector<Entry> m_table;
  int m_subBits = 0;
};

constexpr int kEndOfBlock = 256;

// Symbols 265 to 284 come in groups of four, each group with one bit more: 265 gives 4 / 4 = 1 and
// 284 gives 23 / 4 = 5.
int lengthExtraBits(int symbol) {
  if (symbol < 265 || symbol == 285) {
    return 0;
  }
  return (symbol - 261) / 4;
}

int distanceExtraBits(int symbol) { return symbol < 4 ? 0 : symbol / 2 - 1; }

int noExtraBits(int) { return 0; }

// Lengths and distances past the format's symbols take no extra bits: reading one is refused anyway.
int literalExtraBits(int symbol) { return symbol > 285 ? 0 : lengthExtraBits(symbol); }
int distanceCodeExtraBits(int symbol) { return symbol > 29 ? 0 : distanceExtraBits(symbol); }

void readDynamicCodes(BitReader& in, HuffmanDecoder& literals, HuffmanDecoder& distances) {
  const int literalCount = static_cast<int>(in.take(5)) + 257;
  const int distanceCount = static_cast<int>(in.take(5)) + 1;
  const int lengthCodeCount = static_cast<int>(in.take(4)) + 4;
  if (literalCount > 286 || distanceCount > 30) {
    malformed("too many literal or distance codes");
  }
  static constexpr std::array<int, 19> kOrder{16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  std::array<std::uint8_t, 19> lengthLengths{};
  for (int i = 0; i < lengthCodeCount; ++i) {
    lengthLengths[kOrder[i]] = static_cast<std::uint8_t>(in.take(3));
  }
  HuffmanDecoder lengthCode;
  lengthCode.build(lengthLengths, noExtraBits);
  std::array<std::uint8_t, 286 + 30> lengths{};
  const int total = literalCount + distanceCount;
  for (int i = 0; i < total;) {
    const int symbol = lengthCode.decode(in);
    if (symbol < 16) {
      lengths[i++] = static_cast<std::uint8_t>(symbol);
      continue;
    }
    std::uint8_t value = 0;
    int repeat = 0;
    if (symbol == 16) {
      if (i == 0) {
        malformed("a repeated code length with nothing before it");
      }
      value = lengths[i - 1];
      repeat = 3 + static_cast<int>(in.take(2));
    } else if (symbol == 17) {
      repeat = 3 + static_cast<int>(in.take(3));
    } else {
      repeat = 11 + static_cast<int>(in.take(7));
    }
    if (i + repeat > total) {
      malformed("code lengths run past their count");
    }
    std::fill_n(lengths.begin() + i, repeat, value);
    i += repeat;
  }
  if (lengths[kEndOfBlock] == 0) {
    malformed("a block without an end-of-block code");
  }
  literals.build(std::span(lengths).first(literalCount), literalExtraBits);
  distances.build(std::span(lengths).subspan(literalCount, distanceCount), distanceCodeExtraBits);
}

void readFixedCodes(HuffmanDecoder& literals, HuffmanDecoder& distances) {
  std::array<std::uint8_t, 288> lengths{};
  std::fill(lengths.begin(), lengths.begin() + 144, 8);
  std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
  std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
  std::fill(lengths.begin() + 280, lengths.end(), 8);
  literals.build(lengths, literalExtraBits);
  std::array<std::uint8_t, 30> distanceLengths{};
  distanceLengths.fill(5);
  distances.build(distanceLengths, distanceCodeExtraBits);
}

void skipCodes(BitReader& in, const HuffmanDecoder& literals, const HuffmanDecoder& distances) {
  for (;;) {
    // Past the end the reader yields zero bits, which may well be a literal: stop there.
    in.checkInside();
    // One refill covers the longest pair: a length code with its extra bits (15 + 5) and a distance (15 + 13).
    in.refill();
    const HuffmanDecoder::Entry& symbol = literals.lookup(in.bits());
    if (symbol.length == 0) {
      malformed("a Huffman code that is not assigned");
    }
    in.skip(symbol.total);
    if (symbol.symbol < kEndOfBlock) {
      continue;
    }
    if (symbol.symbol == kEndOfBlock) {
      return;
    }
    if (symbol.symbol > 285) {
      malformed("an invalid length code");
    }
    const HuffmanDecoder::Entry& distance = distances.lookup(in.bits());
    if (distance.length == 0) {
      malformed("a Huffman code that is not assigned");
    }
    if (distance.symbol > 29) {
      malformed("an invalid distance code");
    }
    in.skip(distance.total);
  }
}

}  // namespace

DeflateEnd findDeflateEnd(std::span<const std::uint8_t> stream) {
  BitReader in(stream);
  HuffmanDecoder literals;
  HuffmanDecoder distances;
  for (;;) {
    // Taken before the final mark is read, so that it is the position of the mark itself.
    const std::size_t header = in.position();
    const bool final = in.take(1) != 0;
    const std::uint32_t type = in.take(2);
    if (type == 0) {
      in.alignToByte();
      // Past the end both fields read as zero, which fails the complement check, so an empty or
      // cut stream cannot keep this loop going.
      const std::uint32_t length = in.take(16);
      const std::uint32_t inverse = in.take(16);
      if ((length ^ inverse) != 0xFFFFu) {
        malformed("a stored block whose length check fails");
      }
      in.skipBytes(length);
    } else if (type == 1 || type == 2) {
      if (type == 1) {
        readFixedCodes(literals, distances);
      } else {
        readDynamicCodes(in, literals, distances);
      }
      skipCodes(in, literals, distances);
    } else {
      malformed("a block of the reserved type");
    }
    in.checkInside();
    if (final) {
      return {header, in.position()};
    }
  }
}

void appendDeflateContinued(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> stream) {
  // Runs before `out` is touched, so a malformed stream leaves `out` as it was.
  const DeflateEnd end = findDeflateEnd(stream);
  // Bytes of the stream after its final block are not copied.
  const std::size_t used = (end.endBit + 7) / 8;
  const std::size_t start = out.size();
  out.insert(out.end(), stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(used));
  out[start + end.finalHeaderBit / 8] &= static_cast<std::uint8_t>(~(1u << (end.finalHeaderBit % 8)));
  const int spare = static_cast<int>(used * 8 - end.endBit);
  if (spare > 0) {
    // With endBit 13, two bytes are used and 3 bits are spare, so the mask 0x1F keeps the 5 bits
    // that belong to the stream.
    out.back() &= static_cast<std::uint8_t>((1u << (8 - spare)) - 1);
  }
  // The empty stored block: three zero header bits (in the spare bits, or a byte of its own), then to the byte
  // boundary, then length 0 and its complement.
  if (spare < 3) {
    out.push_back(0);
  }
  out.insert(out.end(), {0x00, 0x00, 0xFF, 0xFF});
}

std::uint32_t combineAdler32(std::uint32_t first, std::uint32_t second, std::size_t secondLength) {
  constexpr std::uint32_t kBase = 65521;
  const std::uint32_t remainder = static_cast<std::uint32_t>(secondLength % kBase);
  std::uint32_t sum1 = first & 0xFFFFu;
  std::uint32_t sum2 = static_cast<std::uint32_t>((std::uint64_t{remainder} * sum1) % kBase);
  sum1 += (second & 0xFFFFu) + kBase - 1;
  // The second run's sums started from 1 instead of sum1, so each of its bytes adds sum1 - 1 more
  // to sum2. Adding kBase before subtracting the remainder keeps the unsigned value from wrapping.
  // For "a" then "b", sum1 is 98 + 99 - 1 = 196 and sum2 is 98 + 98 + 99 - 1 = 294.
  sum2 += ((first >> 16) & 0xFFFFu) + ((second >> 16) & 0xFFFFu) + kBase - remainder;
  if (sum1 >= kBase) {
    sum1 -= kBase;
  }
  if (sum1 >= kBase) {
    sum1 -= kBase;
  }
  if (sum2 >= 2 * kBase) {
    sum2 -= 2 * kBase;
  }
  if (sum2 >= kBase) {
    sum2 -= kBase;
  }
  return sum1 | (sum2 << 16);
}

}  // namespace letrova::gfx
