#include "platform/gfx/PictureResampler.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define LETROVA_RESAMPLE_AVX2 1
#endif

namespace letrova::gfx {

namespace {

constexpr int kFractionBits = 16;
constexpr double kOne = 65536.0;
constexpr int kWeightShift = kFractionBits - 7;

// Two channels of a pixel side by side in 16-bit slots (blue and red, or green and alpha).
inline std::uint32_t lowPair(std::uint32_t p) { return p & 0x00FF00FFu; }
inline std::uint32_t highPair(std::uint32_t p) { return (p >> 8) & 0x00FF00FFu; }

// The second weighting of a pair of 16-bit slots (each at most 255 * 128) in 32-bit lanes, times the doubling of
// pixman's 8-bit weights; the channels come out in bits 16..23 and 48..55.
inline std::uint64_t weighPair(std::uint32_t upper, std::uint32_t lower, std::uint32_t wy) {
  auto spread = [](std::uint32_t v) -> std::uint64_t {
    return (v & 0xFFFFu) | (static_cast<std::uint64_t>(v >> 16) << 32);
  };
  return (spread(upper) * (128u - wy) + spread(lower) * wy) * 4u;
}

inline std::uint32_t bilinear(std::uint32_t tl, std::uint32_t tr, std::uint32_t bl, std::uint32_t br, std::uint32_t wx,
                              std::uint32_t wy) {
  const std::uint32_t ix = 128u - wx;
  const std::uint64_t low = weighPair(lowPair(tl) * ix + lowPair(tr) * wx, lowPair(bl) * ix + lowPair(br) * wx, wy);
  const std::uint64_t high =
      weighPair(highPair(tl) * ix + highPair(tr) * wx, highPair(bl) * ix + highPair(br) * wx, wy);
  const auto blue = static_cast<std::uint32_t>(low >> 16) & 0xFFu;
  const auto red = static_cast<std::uint32_t>(low >> 48) & 0xFFu;
  const auto green = static_cast<std::uint32_t>(high >> 16) & 0xFFu;
  const auto alpha = static_cast<std::uint32_t>(high >> 48) & 0xFFu;
  return blue | green << 8 | red << 16 | alpha << 24;
}

#ifdef LETROVA_RESAMPLE_AVX2
bool hasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

bool fits32(std::int64_t v) { return v > -(std::int64_t{1} << 30) && v < (std::int64_t{1} << 30); }

// Two channels of eight pixels (in the low bytes of each 16-bit slot of tl, tr, bl, br), weighted as bilinear()
// weighs them; the result holds them in 16-bit slots, pixel order kept.
__attribute__((target("avx2"))) inline __m256i weighChannels(__m256i tl, __m256i tr, __m256i bl, __m256i br,
                                                             __m256i pairMask, __m256i ix2, __m256i wx2, __m256i wyLow,
                                                             __m256i wyHigh) {
  const __m256i top = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(tl, pairMask), ix2),
                                       _mm256_mullo_epi16(_mm256_and_si256(tr, pairMask), wx2));
  const __m256i bottom = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(bl, pairMask), ix2),
                                          _mm256_mullo_epi16(_mm256_and_si256(br, pairMask), wx2));
  // (top, bottom) pairs times (128 - wy, wy): the second weighting; times 4 and down 16 bits is down 14.
  const __m256i low = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(top, bottom), wyLow), 14);
  const __m256i high = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(top, bottom), wyHigh), 14);
  return _mm256_packus_epi32(low, high);
}

// Eight pixels from (s, t) on, (du, dv) apart, when all their texels lie inside the picture: the arithmetic of
// bilinear() in 16-bit slots (first weighting) and pairs multiplied and added (second). Returns false, writing
// nothing, when one of them reaches the edge.
__attribute__((target("avx2"))) bool sampleEight(const ArgbPixels& picture, std::int32_t s, std::int32_t t,
                                                 std::int32_t du, std::int32_t dv, std::uint32_t* out) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i sv = _mm256_add_epi32(_mm256_set1_epi32(s), _mm256_mullo_epi32(lane, _mm256_set1_epi32(du)));
  const __m256i tv = _mm256_add_epi32(_mm256_set1_epi32(t), _mm256_mullo_epi32(lane, _mm256_set1_epi32(dv)));
  const __m256i i = _mm256_srai_epi32(sv, kFractionBits);
  const __m256i j = _mm256_srai_epi32(tv, kFractionBits);
  const __m256i outside = _mm256_or_si256(
      _mm256_or_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), i), _mm256_cmpgt_epi32(_mm256_setzero_si256(), j)),
      _mm256_or_si256(_mm256_cmpgt_epi32(i, _mm256_set1_epi32(picture.width - 2)),
                      _mm256_cmpgt_epi32(j, _mm256_set1_epi32(picture.height - 2))));
  if (!_mm256_testz_si256(outside, outside)) return false;
  const __m256i offset =
      _mm256_add_epi32(_mm256_mullo_epi32(j, _mm256_set1_epi32(picture.stride)), _mm256_slli_epi32(i, 2));
  const auto* row = reinterpret_cast<const int*>(picture.data);
  const auto* rowRight = reinterpret_cast<const int*>(picture.data + 4);
  const auto* next = reinterpret_cast<const int*>(picture.data + picture.stride);
  const auto* nextRight = reinterpret_cast<const int*>(picture.data + picture.stride + 4);
  const __m256i tl = _mm256_i32gather_epi32(row, offset, 1);
  const __m256i tr = _mm256_i32gather_epi32(rowRight, offset, 1);
  const __m256i bl = _mm256_i32gather_epi32(next, offset, 1);
  const __m256i br = _mm256_i32gather_epi32(nextRight, offset, 1);

  const __m256i pairMask = _mm256_set1_epi32(0x00FF00FF);
  const __m256i wx = _mm256_and_si256(_mm256_srai_epi32(sv, kWeightShift), _mm256_set1_epi32(0x7F));
  const __m256i wy = _mm256_and_si256(_mm256_srai_epi32(tv, kWeightShift), _mm256_set1_epi32(0x7F));
  // The x weights in both 16-bit slots of each pixel.
  const __m256i wx2 = _mm256_or_si256(wx, _mm256_slli_epi32(wx, 16));
  const __m256i ix2 = _mm256_sub_epi16(_mm256_set1_epi16(128), wx2);
  // The y weights as (128 - wy, wy) pairs, spread the way unpacking spreads the pixels.
  const __m256i wyPair = _mm256_or_si256(_mm256_sub_epi32(_mm256_set1_epi32(128), wy), _mm256_slli_epi32(wy, 16));
  const __m256i wyLow = _mm256_unpacklo_epi32(wyPair, wyPair);
  const __m256i wyHigh = _mm256_unpackhi_epi32(wyPair, wyPair);

  const __m256i blueRed = weighChannels(tl, tr, bl, br, pairMask, ix2, wx2, wyLow, wyHigh);
  const __m256i greenAlpha = weighChannels(_mm256_srli_epi32(tl, 8), _mm256_srli_epi32(tr, 8), _mm256_srli_epi32(bl, 8),
                                           _mm256_srli_epi32(br, 8), pairMask, ix2, wx2, wyLow, wyHigh);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_or_si256(blueRed, _mm256_slli_epi16(greenAlpha, 8)));
  return true;
}
#endif

}  // namespace

void resamplePicture(const ArgbPixels& target, const ArgbPixels& picture, const TexelMap& map, PictureExtend extend,
                     ResampleKernel kernel) {
  if (!target.data || !picture.data || target.width <= 0 || target.height <= 0 || picture.width <= 0 ||
      picture.height <= 0) {
    return;
  }
  for (const double v : {map.a, map.b, map.c, map.d, map.e, map.f}) {
    if (!std::isfinite(v)) return;
  }
  const int w = picture.width, h = picture.height;
  auto texel = [&](std::int64_t i, std::int64_t j) -> std::uint32_t {
    if (extend == PictureExtend::Pad) {
      i = std::clamp<std::int64_t>(i, 0, w - 1);
      j = std::clamp<std::int64_t>(j, 0, h - 1);
    } else if (i < 0 || j < 0 || i >= w || j >= h) {
      return 0;
    }
    return reinterpret_cast<const std::uint32_t*>(picture.data + j * picture.stride)[i];
  };
  // pixman's fixed-point map: the entries rounded to 16.16, the translation set so that the map is exact at the
  // centre of the target (Cairo fixes it at the centre of what it composites), positions rounded from 32.32.
  const auto du = static_cast<std::int64_t>(std::llround(map.a * kOne));
  const auto dv = static_cast<std::int64_t>(std::llround(map.b * kOne));
  const auto cu = static_cast<std::int64_t>(std::llround(map.c * kOne));
  const auto cv = static_cast<std::int64_t>(std::llround(map.d * kOne));
  const double centreX = target.width / 2.0, centreY = target.height / 2.0;
  const std::int64_t eu = std::llround((map.a * centreX + map.c * centreY + map.e) * kOne) -
                          std::llround((static_cast<double>(du) * centreX + static_cast<double>(cu) * centreY));
  const std::int64_t ev = std::llround((map.b * centreX + map.d * centreY + map.f) * kOne) -
                          std::llround((static_cast<double>(dv) * centreX + static_cast<double>(cv) * centreY));
  const std::int64_t half = std::int64_t{1} << (kFractionBits - 1);
  auto position = [&](std::int64_t along, std::int64_t down, std::int64_t translation, int y) {
    // The first pixel centre of row y, (0.5, y + 0.5) in 16.16, through the fixed-point row; texel centres on
    // whole numbers.
    const std::int64_t px = half, py = (static_cast<std::int64_t>(y) << kFractionBits) + half;
    return ((along * px + down * py + half) >> kFractionBits) + translation - half;
  };
#ifdef LETROVA_RESAMPLE_AVX2
  const bool wide = kernel == ResampleKernel::Fastest && hasAvx2() && fits32(du * 8) && fits32(dv * 8);
#else
  (void)kernel;
#endif
  for (int y = 0; y < target.height; ++y) {
    // The sample position of the row's first pixel centre, with texel centres on whole numbers.
    std::int64_t s = position(du, cu, eu, y);
    std::int64_t t = position(dv, cv, ev, y);
    auto* out = reinterpret_cast<std::uint32_t*>(target.data + static_cast<std::ptrdiff_t>(y) * target.stride);
    int x = 0;
#ifdef LETROVA_RESAMPLE_AVX2
    const std::int64_t last = target.width - 1;
    if (wide && fits32(s) && fits32(t) && fits32(s + last * du) && fits32(t + last * dv)) {
      for (; x + 8 <= target.width; x += 8, s += 8 * du, t += 8 * dv) {
        if (!sampleEight(picture, static_cast<std::int32_t>(s), static_cast<std::int32_t>(t),
                         static_cast<std::int32_t>(du), static_cast<std::int32_t>(dv), out + x)) {
          break;
        }
      }
    }
#endif
    for (; x < target.width; ++x, s += du, t += dv) {
      const std::int64_t i = s >> kFractionBits;
      const std::int64_t j = t >> kFractionBits;
      const auto wx = static_cast<std::uint32_t>(s >> kWeightShift) & 0x7Fu;
      const auto wy = static_cast<std::uint32_t>(t >> kWeightShift) & 0x7Fu;
      if (i >= 0 && j >= 0 && i + 1 < w && j + 1 < h) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(picture.data + j * picture.stride) + i;
        const auto* next = reinterpret_cast<const std::uint32_t*>(picture.data + (j + 1) * picture.stride) + i;
        out[x] = bilinear(row[0], row[1], next[0], next[1], wx, wy);
      } else {
        out[x] = bilinear(texel(i, j), texel(i + 1, j), texel(i, j + 1), texel(i + 1, j + 1), wx, wy);
      }
    }
  }
}

}  // namespace letrova::gfx
