#include "platform/gfx/CoverageResampler.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define LETROVA_RESAMPLE_AVX2 1
#endif

namespace letrova::gfx {

namespace {

// pixman's grid: 16.16 fixed-point positions, bilinear weights from the top 7 bits of the fraction.
constexpr int kFractionBits = 16;
constexpr double kOne = 65536.0;
constexpr int kWeightShift = kFractionBits - 7;

// The image with a border of transparent texels (one left and above, three right, one below), so that the four
// texels of any sample that can touch the image are read without a bounds check, four bytes at a time.
struct PaddedImage {
  std::vector<std::uint8_t> pixels;
  int stride = 0;
  int width = 0;  // the image's own size
  int height = 0;

  explicit PaddedImage(const ConstAlphaImage& image)
      : pixels(static_cast<std::size_t>(image.width + 4) * static_cast<std::size_t>(image.height + 2), 0),
        stride(image.width + 4),
        width(image.width),
        height(image.height) {
    for (int y = 0; y < image.height; ++y) {
      std::copy_n(image.data + static_cast<std::ptrdiff_t>(y) * image.stride, image.width,
                  pixels.data() + static_cast<std::ptrdiff_t>(y + 1) * stride + 1);
    }
  }
};

// One row of samples: pixels x0..x1 of `row`, the first at fixed-point texel position (s, t), each next one
// (du, dv) further. Samples that cannot touch the image are skipped.
struct RowSpan {
  std::uint8_t* row;
  int x0, x1;
  std::int64_t s, t, du, dv;
};

// (d * (255 - s) + 127.5) / 255 + s, rounded as pixman's OVER of one 8-bit channel; exact for s = 0 and s = 255.
inline std::uint8_t over(unsigned d, unsigned s) {
  const unsigned t = d * (255u - s) + 0x80u;
  return static_cast<std::uint8_t>(s + ((t + (t >> 8)) >> 8));
}

// The bilinear sample at fixed-point texel position (s, t), or 0 when it cannot touch the image.
inline unsigned sampleAt(const PaddedImage& image, std::int64_t s, std::int64_t t) {
  const std::int64_t i = s >> kFractionBits;
  const std::int64_t j = t >> kFractionBits;
  if (i < -1 || j < -1 || i >= image.width || j >= image.height) return 0;
  const std::uint8_t* p = image.pixels.data() + (j + 1) * image.stride + (i + 1);
  const unsigned tl = p[0], tr = p[1], bl = p[image.stride], br = p[image.stride + 1];
  const unsigned wx = static_cast<unsigned>(s >> kWeightShift) & 0x7Fu;
  const unsigned wy = static_cast<unsigned>(t >> kWeightShift) & 0x7Fu;
  // pixman's weights in 1/128 steps, doubled to 1/256; the four weights sum to 65536.
  const unsigned top = tl * (128u - wx) + tr * wx;
  const unsigned bottom = bl * (128u - wx) + br * wx;
  return ((top * (128u - wy) + bottom * wy) * 4u) >> 16;
}

void compositeRowPortable(const PaddedImage& image, RowSpan span) {
  for (int x = span.x0; x <= span.x1; ++x, span.s += span.du, span.t += span.dv) {
    const unsigned sample = sampleAt(image, span.s, span.t);
    if (sample != 0) span.row[x] = over(span.row[x], sample);
  }
}

#ifdef LETROVA_RESAMPLE_AVX2
// The same arithmetic eight pixels at a time (32-bit lanes); pixels left over go through the portable loop. The
// caller makes sure every position of the span fits in 32 bits.
__attribute__((target("avx2"))) void compositeRowAvx2(const PaddedImage& image, RowSpan span) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i du = _mm256_set1_epi32(static_cast<int>(span.du));
  const __m256i dv = _mm256_set1_epi32(static_cast<int>(span.dv));
  const __m256i step8s = _mm256_set1_epi32(static_cast<int>(span.du * 8));
  const __m256i step8t = _mm256_set1_epi32(static_cast<int>(span.dv * 8));
  __m256i s = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(span.s)), _mm256_mullo_epi32(lane, du));
  __m256i t = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(span.t)), _mm256_mullo_epi32(lane, dv));
  const __m256i minusOne = _mm256_set1_epi32(-1);
  const __m256i width = _mm256_set1_epi32(image.width);
  const __m256i height = _mm256_set1_epi32(image.height);
  const __m256i stride = _mm256_set1_epi32(image.stride);
  const __m256i byte = _mm256_set1_epi32(0xFF);
  const __m256i weightMask = _mm256_set1_epi32(0x7F);
  const __m256i weightOne = _mm256_set1_epi32(128);
  const __m256i full = _mm256_set1_epi32(255);
  const __m256i half = _mm256_set1_epi32(0x80);
  const __m256i packOrder = _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7);
  const auto* base = reinterpret_cast<const int*>(image.pixels.data());
  const auto* below = reinterpret_cast<const int*>(image.pixels.data() + image.stride);

  int x = span.x0;
  for (; x + 7 <= span.x1; x += 8) {
    const __m256i i = _mm256_srai_epi32(s, kFractionBits);
    const __m256i j = _mm256_srai_epi32(t, kFractionBits);
    // -1 <= i < width and -1 <= j < height.
    const __m256i inside =
        _mm256_andnot_si256(_mm256_or_si256(_mm256_cmpgt_epi32(minusOne, i), _mm256_cmpgt_epi32(minusOne, j)),
                            _mm256_and_si256(_mm256_cmpgt_epi32(width, i), _mm256_cmpgt_epi32(height, j)));
    if (_mm256_testz_si256(inside, inside)) {
      s = _mm256_add_epi32(s, step8s);
      t = _mm256_add_epi32(t, step8t);
      continue;
    }
    // Outside lanes read the padding's first bytes and are zeroed below.
    const __m256i offset =
        _mm256_and_si256(inside, _mm256_add_epi32(_mm256_mullo_epi32(_mm256_add_epi32(j, _mm256_set1_epi32(1)), stride),
                                                  _mm256_add_epi32(i, _mm256_set1_epi32(1))));
    const __m256i upper = _mm256_i32gather_epi32(base, offset, 1);
    const __m256i lower = _mm256_i32gather_epi32(below, offset, 1);
    const __m256i tl = _mm256_and_si256(upper, byte);
    const __m256i tr = _mm256_and_si256(_mm256_srli_epi32(upper, 8), byte);
    const __m256i bl = _mm256_and_si256(lower, byte);
    const __m256i br = _mm256_and_si256(_mm256_srli_epi32(lower, 8), byte);
    const __m256i wx = _mm256_and_si256(_mm256_srai_epi32(s, kWeightShift), weightMask);
    const __m256i wy = _mm256_and_si256(_mm256_srai_epi32(t, kWeightShift), weightMask);
    const __m256i ix = _mm256_sub_epi32(weightOne, wx);
    const __m256i iy = _mm256_sub_epi32(weightOne, wy);
    const __m256i top = _mm256_add_epi32(_mm256_mullo_epi32(tl, ix), _mm256_mullo_epi32(tr, wx));
    const __m256i bottom = _mm256_add_epi32(_mm256_mullo_epi32(bl, ix), _mm256_mullo_epi32(br, wx));
    __m256i sample = _mm256_srli_epi32(
        _mm256_slli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(top, iy), _mm256_mullo_epi32(bottom, wy)), 2), 16);
    sample = _mm256_and_si256(sample, inside);
    if (!_mm256_testz_si256(sample, sample)) {
      std::uint8_t* out = span.row + x;
      const __m256i d = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(out)));
      const __m256i product = _mm256_add_epi32(_mm256_mullo_epi32(d, _mm256_sub_epi32(full, sample)), half);
      const __m256i result =
          _mm256_add_epi32(sample, _mm256_srli_epi32(_mm256_add_epi32(product, _mm256_srli_epi32(product, 8)), 8));
      // Eight 32-bit lanes back to eight bytes.
      const __m256i words = _mm256_permutevar8x32_epi32(_mm256_packus_epi32(result, result), packOrder);
      const __m128i bytes = _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_castsi256_si128(words));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out), bytes);
    }
    s = _mm256_add_epi32(s, step8s);
    t = _mm256_add_epi32(t, step8t);
  }
  const std::int64_t done = x - span.x0;
  compositeRowPortable(image,
                       {span.row, x, span.x1, span.s + done * span.du, span.t + done * span.dv, span.du, span.dv});
}

bool hasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

// The real x where lo < p * x + q < hi, narrowed into [from, to]; empty (from > to) when none.
void keepWhere(double p, double q, double lo, double hi, double& from, double& to) {
  if (std::abs(p) < 1e-12) {
    if (!(q > lo && q < hi)) {
      from = 1.0;
      to = 0.0;
    }
    return;
  }
  double a = (lo - q) / p;
  double b = (hi - q) / p;
  if (a > b) std::swap(a, b);
  from = std::max(from, a);
  to = std::min(to, b);
}

#ifdef LETROVA_RESAMPLE_AVX2
bool fits32(std::int64_t v) { return v > -(std::int64_t{1} << 30) && v < (std::int64_t{1} << 30); }
#endif

}  // namespace

void compositeResampledAlpha(const AlphaImage& target, const ConstAlphaImage& image, const Affine2D& imageToTarget,
                             ResampleKernel kernel) {
  if (!target.data || !image.data || target.width <= 0 || target.height <= 0 || image.width <= 0 || image.height <= 0) {
    return;
  }
  const double a = imageToTarget.a, b = imageToTarget.b, c = imageToTarget.c, d = imageToTarget.d;
  const double tx = imageToTarget.tx, ty = imageToTarget.ty;
  const double det = a * d - b * c;
  if (!std::isfinite(det) || !(std::abs(det) > 1e-12)) return;
  // Target pixel centres to image positions: u = ua * x + uc * y + ut, v = vb * x + vd * y + vt.
  const double ua = d / det, uc = -c / det, vb = -b / det, vd = a / det;
  const double ut = -(ua * tx + uc * ty), vt = -(vb * tx + vd * ty);
  if (!std::isfinite(ua) || !std::isfinite(uc) || !std::isfinite(vb) || !std::isfinite(vd) || !std::isfinite(ut) ||
      !std::isfinite(vt)) {
    return;
  }

  // The rows the image (with the texel of filtering around it) can reach.
  const double w = image.width, h = image.height;
  double top = INFINITY, bottom = -INFINITY;
  for (const double cu : {-1.0, w + 1.0}) {
    for (const double cv : {-1.0, h + 1.0}) {
      const double y = b * cu + d * cv + ty;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  const int firstRow = static_cast<int>(std::max(std::floor(top) - 1.0, 0.0));
  const int endRow = static_cast<int>(std::min(std::ceil(bottom) + 1.0, static_cast<double>(target.height - 1)));
  if (firstRow > endRow) return;

  const PaddedImage padded(image);
  const auto du = static_cast<std::int64_t>(std::llround(ua * kOne));
  const auto dv = static_cast<std::int64_t>(std::llround(vb * kOne));
#ifdef LETROVA_RESAMPLE_AVX2
  const bool wide = kernel == ResampleKernel::Fastest && hasAvx2() && fits32(du * 8) && fits32(dv * 8);
#else
  (void)kernel;
  const bool wide = false;
#endif

  for (int y = firstRow; y <= endRow; ++y) {
    const double cy = y + 0.5;
    // Sample positions with texel centres on whole numbers: s = u - 0.5, t = v - 0.5; a sample touches the image
    // while -1 < s < width and -1 < t < height.
    const double sq = uc * cy + ut - 0.5 + 0.5 * ua;
    const double tq = vd * cy + vt - 0.5 + 0.5 * vb;
    double from = -INFINITY, to = INFINITY;
    keepWhere(ua, sq, -1.0, w, from, to);
    keepWhere(vb, tq, -1.0, h, from, to);
    if (!(from <= to)) continue;
    const int x0 = static_cast<int>(std::max(std::floor(from) - 1.0, 0.0));
    const int x1 = static_cast<int>(std::min(std::ceil(to) + 1.0, static_cast<double>(target.width - 1)));
    if (x0 > x1) continue;
    const RowSpan span{target.data + static_cast<std::ptrdiff_t>(y) * target.stride,
                       x0,
                       x1,
                       std::llround((ua * x0 + sq) * kOne),
                       std::llround((vb * x0 + tq) * kOne),
                       du,
                       dv};
#ifdef LETROVA_RESAMPLE_AVX2
    const std::int64_t steps = x1 - x0;
    if (wide && fits32(span.s) && fits32(span.t) && fits32(span.s + steps * du) && fits32(span.t + steps * dv)) {
      compositeRowAvx2(padded, span);
      continue;
    }
#endif
    compositeRowPortable(padded, span);
  }
}

}  // namespace letrova::gfx
