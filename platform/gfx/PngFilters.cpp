/*
 * Turns rows of 4-byte pixels into PNG-filtered bytes and scores the filters against each other.
 * Filtering and scoring split a row the same way: the first pixel in scalar code with zero for its
 * left and corner neighbours, then 16-byte SSE2 blocks where the build has them, then a scalar
 * tail. The scalar and vector forms of a filter must agree to the byte, or results would depend on
 * the build. Scoring keeps only sums, so filterPngRow computes the chosen filter's bytes afresh.
 */
#include "platform/gfx/PngFilters.h"

#include <array>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace letrova::gfx {

namespace {

constexpr std::size_t kPixel = 4;
constexpr std::size_t kLanes = 16;

// With p = a + b - c, the distances p - a and p - b reduce to b - c and a - c. For a = 10, b = 20,
// c = 12 they are 8, 2 and 6, so b is the predictor. Ties must go to a, then b, because a PNG
// reader repeats the same choice.
int paethScalar(int a, int b, int c) {
  const int pa = std::abs(b - c);
  const int pb = std::abs(a - c);
  const int pc = std::abs(a + b - 2 * c);
  if (pa <= pb && pa <= pc) {
    return a;
  }
  return pb <= pc ? b : c;
}

// Differences wrap modulo 256: x = 2 with a = 5 gives 253, which scoring reads as -3. The
// neighbours come in as int so that a + b in Average keeps its ninth bit.
std::uint8_t filterScalar(PngFilter filter, int x, int a, int b, int c) {
  switch (filter) {
    case PngFilter::None:
      return static_cast<std::uint8_t>(x);
    case PngFilter::Sub:
      return static_cast<std::uint8_t>(x - a);
    case PngFilter::Up:
      return static_cast<std::uint8_t>(x - b);
    case PngFilter::Average:
      return static_cast<std::uint8_t>(x - (a + b) / 2);
    case PngFilter::Paeth:
      return static_cast<std::uint8_t>(x - paethScalar(a, b, c));
  }
  return 0;
}

#if defined(__SSE2__)

// 16 bytes at a time with SSE2, which every x86-64 processor has. Loads at x - kPixel read the pixel to the left.
struct Neighbours {
  __m128i current, left, above, corner;
};

// Needs x >= kPixel and x + kLanes <= length, so that neither the left loads nor the right end
// leave the rows.
inline Neighbours loadNeighbours(const std::uint8_t* row, const std::uint8_t* above, std::size_t x) {
  auto load = [](const std::uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
  return {load(row + x), load(row + x - kPixel), load(above + x), load(above + x - kPixel)};
}

inline __m128i averageVector(const Neighbours& n) {
  // pavgb rounds up; the filter rounds down.
  const __m128i rounded = _mm_avg_epu8(n.left, n.above);
  // The lowest bit differs exactly when the sum is odd, which is when pavgb rounded up. For 3 and
  // 4 it gives 4, and taking off this 1 leaves 3, as (a + b) / 2 does.
  const __m128i down = _mm_and_si128(_mm_xor_si128(n.left, n.above), _mm_set1_epi8(1));
  return _mm_sub_epi8(n.current, _mm_sub_epi8(rounded, down));
}

inline __m128i absolute16(__m128i value) { return _mm_max_epi16(value, _mm_sub_epi16(_mm_setzero_si128(), value)); }

// The Paeth predictor of eight pixels' bytes widened to 16 bits.
inline __m128i paethPredict16(__m128i a, __m128i b, __m128i c) {
  const __m128i rawA = _mm_sub_epi16(b, c);  // p - a
  const __m128i rawB = _mm_sub_epi16(a, c);  // p - b
  const __m128i pa = absolute16(rawA);
  const __m128i pb = absolute16(rawB);
  const __m128i pc = absolute16(_mm_add_epi16(rawA, rawB));
  // Strictly greater, so a tie between pb and pc keeps b, and below a tie with pa keeps a, as in
  // paethScalar.
  const __m128i cOverB = _mm_cmpgt_epi16(pb, pc);
  const __m128i bOrC = _mm_or_si128(_mm_and_si128(cOverB, c), _mm_andnot_si128(cOverB, b));
  const __m128i notA = _mm_cmpgt_epi16(pa, _mm_min_epi16(pb, pc));
  return _mm_or_si128(_mm_and_si128(notA, bOrC), _mm_andnot_si128(notA, a));
}

inline __m128i paethVector(const Neighbours& n) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = paethPredict16(_mm_unpacklo_epi8(n.left, zero), _mm_unpacklo_epi8(n.above, zero),
                                     _mm_unpacklo_epi8(n.corner, zero));
  const __m128i high = paethPredict16(_mm_unpackhi_epi8(n.left, zero), _mm_unpackhi_epi8(n.above, zero),
                                      _mm_unpackhi_epi8(n.corner, zero));
  // Each predictor is one of the three neighbour bytes, so packing back to 8 bits never saturates.
  return _mm_sub_epi8(n.current, _mm_packus_epi16(low, high));
}

template <PngFilter F>
inline __m128i filterVector(const Neighbours& n) {
  if constexpr (F == PngFilter::None) {
    return n.current;
  } else if constexpr (F == PngFilter::Sub) {
    return _mm_sub_epi8(n.current, n.left);
  } else if constexpr (F == PngFilter::Up) {
    return _mm_sub_epi8(n.current, n.above);
  } else if constexpr (F == PngFilter::Average) {
    return averageVector(n);
  } else {
    return paethVector(n);
  }
}

// Adds the magnitudes of the bytes read as signed (min(v, -v) as unsigned) to two 64-bit lanes.
inline __m128i addMagnitudes(__m128i sums, __m128i filtered) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i magnitude = _mm_min_epu8(filtered, _mm_sub_epi8(zero, filtered));
  return _mm_add_epi64(sums, _mm_sad_epu8(magnitude, zero));
}

inline std::uint64_t laneTotal(__m128i sums) {
  return static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
         static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
}

#endif

// Length must be at least kPixel, as the first loop always handles four bytes. The neighbours are
// read from the unfiltered row, so out must not overlap row or above.
template <PngFilter F>
void filterRow(const std::uint8_t* row, const std::uint8_t* above, std::size_t length, std::uint8_t* out) {
  std::size_t x = 0;
  for (; x < kPixel; ++x) {
    out[x] = filterScalar(F, row[x], 0, above[x], 0);
  }
#if defined(__SSE2__)
  // For a length of 40, blocks start at 4 and 20, and the scalar loop below finishes bytes 36 to
  // 39.
  for (; x + kLanes <= length; x += kLanes) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), filterVector<F>(loadNeighbours(row, above, x)));
  }
#endif
  for (; x < length; ++x) {
    out[x] = filterScalar(F, row[x], row[x - kPixel], above[x], above[x - kPixel]);
  }
}

// A byte's distance from zero when read as signed: 200 stands for -56 and gives 56, and 128 gives
// 128.
std::uint64_t magnitudeScalar(std::uint8_t value) { return value < 128 ? value : 256u - value; }

}  // namespace

void filterPngRow(PngFilter filter, const std::uint8_t* row, const std::uint8_t* above, std::size_t length,
                  std::uint8_t* out) {
  // The enum's values are the filter type codes a PNG stream stores. Moving out past this byte
  // lines out[x] up with row[x].
  out[0] = static_cast<std::uint8_t>(filter);
  ++out;
  switch (filter) {
    case PngFilter::None:
      std::memcpy(out, row, length);
      return;
    case PngFilter::Sub:
      filterRow<PngFilter::Sub>(row, above, length, out);
      return;
    case PngFilter::Up:
      filterRow<PngFilter::Up>(row, above, length, out);
      return;
    case PngFilter::Average:
      filterRow<PngFilter::Average>(row, above, length, out);
      return;
    case PngFilter::Paeth:
      filterRow<PngFilter::Paeth>(row, above, length, out);
      return;
  }
}

PngFilter choosePngFilter(const std::uint8_t* row, const std::uint8_t* above, std::size_t length) {
  constexpr std::array<PngFilter, 4> kCandidates{PngFilter::Sub, PngFilter::Up, PngFilter::Average, PngFilter::Paeth};
  std::array<std::uint64_t, 4> sums{};
  auto addScalar = [&](std::size_t x, int a, int b, int c) {
    for (std::size_t f = 0; f < kCandidates.size(); ++f) {
      sums[f] += magnitudeScalar(filterScalar(kCandidates[f], row[x], a, b, c));
    }
  };
  std::size_t x = 0;
  for (; x < kPixel; ++x) {
    addScalar(x, 0, above[x], 0);
  }
#if defined(__SSE2__)
  __m128i sub = _mm_setzero_si128();
  __m128i up = sub;
  __m128i average = sub;
  __m128i paeth = sub;
  for (; x + kLanes <= length; x += kLanes) {
    const Neighbours n = loadNeighbours(row, above, x);
    // Transparent stretches (most of a row of text over transparency) filter to zeros whatever the filter.
    const __m128i any = _mm_or_si128(_mm_or_si128(n.current, n.left), _mm_or_si128(n.above, n.corner));
    // Skipping is exact: such a block would add zero to all four sums.
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xFFFF) {
      continue;
    }
    sub = addMagnitudes(sub, filterVector<PngFilter::Sub>(n));
    up = addMagnitudes(up, filterVector<PngFilter::Up>(n));
    average = addMagnitudes(average, filterVector<PngFilter::Average>(n));
    paeth = addMagnitudes(paeth, filterVector<PngFilter::Paeth>(n));
  }
  // The indices follow the order of kCandidates, so reordering one means reordering the other.
  sums[0] += laneTotal(sub);
  sums[1] += laneTotal(up);
  sums[2] += laneTotal(average);
  sums[3] += laneTotal(paeth);
#endif
  for (; x < length; ++x) {
    addScalar(x, row[x - kPixel], above[x], above[x - kPixel]);
  }
  std::size_t best = 0;
  for (std::size_t f = 1; f < kCandidates.size(); ++f) {
    // Strictly less, so a tie goes to the earlier candidate: sums of 12, 9, 9 and 15 pick Up.
    if (sums[f] < sums[best]) {
      best = f;
    }
  }
  return kCandidates[best];
}

}  // namespace letrova::gfx
