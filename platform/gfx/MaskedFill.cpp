#include "platform/gfx/MaskedFill.h"

#include <algorithm>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define LETROVA_FILL_AVX2 1
#endif

namespace letrova::gfx {

namespace {

// x * a / 255 for each byte of a word, rounded as pixman rounds: t = x * a + 128, (t + t / 256) / 256.
inline std::uint32_t scaleBytes(std::uint32_t x, std::uint32_t a) {
  std::uint32_t low = (x & 0x00FF00FFu) * a + 0x00800080u;
  low = ((low + ((low >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  std::uint32_t high = ((x >> 8) & 0x00FF00FFu) * a + 0x00800080u;
  high = (high + ((high >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return low | high;
}

#ifdef LETROVA_FILL_AVX2
// x * a / 255 rounded as pixman rounds, in sixteen 16-bit lanes: ((x * a + 128) * 257) >> 16.
__attribute__((target("avx2"))) inline __m256i scaleLanes(__m256i x, __m256i a) {
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, a), _mm256_set1_epi16(0x80));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(0x101));
}

// Four pixels (sixteen channels in 16-bit lanes) under their four mask values (each spread over its pixel's lanes).
__attribute__((target("avx2"))) inline __m256i overFour(__m256i colour, __m256i coverage, __m256i pixels) {
  const __m256i s = scaleLanes(colour, coverage);
  // Each pixel's alpha (lane 3 of its four) over all four of its lanes.
  const __m256i alphaOrder = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6, 7,
                                              6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
  const __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(255), _mm256_shuffle_epi8(s, alphaOrder));
  return _mm256_add_epi16(s, scaleLanes(pixels, inverse));
}

// The row's pixels in groups of eight; returns how many it did (the rest, fewer than eight, is the caller's).
__attribute__((target("avx2"))) int fillRowAvx2(std::uint32_t* out, const std::uint8_t* mask, int count,
                                                std::uint32_t colour) {
  const __m256i colourLanes = _mm256_cvtepu8_epi16(_mm_set1_epi32(static_cast<int>(colour)));
  // Mask bytes 0..3 (4..7) each spread over four bytes.
  const __m128i spreadLow = _mm_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
  const __m128i spreadHigh = _mm_setr_epi8(4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    std::uint64_t eight;
    __builtin_memcpy(&eight, mask + x, 8);
    if (eight == 0) continue;
    const __m128i m = _mm_cvtsi64_si128(static_cast<long long>(eight));
    const __m256i coverageLow = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(m, spreadLow));
    const __m256i coverageHigh = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(m, spreadHigh));
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x + 4));
    const __m256i low = overFour(colourLanes, coverageLow, _mm256_cvtepu8_epi16(first));
    const __m256i high = overFour(colourLanes, coverageHigh, _mm256_cvtepu8_epi16(second));
    // Back to bytes (saturating, as pixman's add), the pixels in their order again.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), packed);
  }
  return x;
}
#endif

}  // namespace

bool fillThroughMaskIsFast() {
#ifdef LETROVA_FILL_AVX2
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

std::uint32_t premultipliedSolid(double red, double green, double blue, double alpha) {
  auto clamp01 = [](double v) { return v > 0.0 ? std::min(v, 1.0) : 0.0; };
  const double a = clamp01(alpha);
  auto toShort = [](double v) { return static_cast<std::uint32_t>(v * 65535.0 + 0.5); };
  const std::uint32_t r = toShort(clamp01(red) * a) >> 8;
  const std::uint32_t g = toShort(clamp01(green) * a) >> 8;
  const std::uint32_t b = toShort(clamp01(blue) * a) >> 8;
  const std::uint32_t al = toShort(a) >> 8;
  return al << 24 | r << 16 | g << 8 | b;
}

void fillThroughMask(const ArgbPixels& target, const ConstAlphaImage& mask, int x, int y, std::uint32_t colour,
                     int left, int top, int right, int bottom) {
  if (!target.data || !mask.data) return;
  left = std::max({left, x, 0});
  top = std::max({top, y, 0});
  right = std::min({right, x + mask.width, target.width});
  bottom = std::min({bottom, y + mask.height, target.height});
  if (left >= right || top >= bottom || colour == 0) return;
  const bool opaque = (colour >> 24) == 0xFFu;
  for (int row = top; row < bottom; ++row) {
    const std::uint8_t* m = mask.data + static_cast<std::ptrdiff_t>(row - y) * mask.stride + (left - x);
    auto* out = reinterpret_cast<std::uint32_t*>(target.data + static_cast<std::ptrdiff_t>(row) * target.stride) + left;
    int col = left;
#ifdef LETROVA_FILL_AVX2
    if (fillThroughMaskIsFast()) {
      const int done = fillRowAvx2(out, m, right - left, colour);
      col += done;
      m += done;
      out += done;
    }
#endif
    for (; col < right; ++col, ++m, ++out) {
      const std::uint32_t coverage = *m;
      if (coverage == 0) continue;
      if (coverage == 0xFFu && opaque) {
        *out = colour;
        continue;
      }
      const std::uint32_t s = coverage == 0xFFu ? colour : scaleBytes(colour, coverage);
      const std::uint32_t inverse = 255u - (s >> 24);
      // s + d * (1 - alpha of s); premultiplied bytes never carry.
      *out = s + scaleBytes(*out, inverse);
    }
  }
}

}  // namespace letrova::gfx
