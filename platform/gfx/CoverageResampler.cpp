#include "platform/gfx/CoverageResampler.h"

#include <algorithm>
#include <cmath>

namespace letrova::gfx {

namespace {

// pixman's grid: 16.16 fixed-point positions, bilinear weights from the top 7 bits of the fraction.
constexpr int kFractionBits = 16;
constexpr double kOne = 65536.0;
constexpr int kWeightShift = kFractionBits - 7;

// The real x where lo < p * x + q < hi, widened to [from, to]; empty (from > to) when none.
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

// (d * (255 - s) + 127.5) / 255 + s, rounded as pixman's OVER of one 8-bit channel.
inline std::uint8_t over(std::uint8_t d, unsigned s) {
  const unsigned t = d * (255u - s) + 0x80u;
  return static_cast<std::uint8_t>(s + ((t + (t >> 8)) >> 8));
}

}  // namespace

void compositeResampledAlpha(const AlphaImage& target, const ConstAlphaImage& image, const Affine2D& imageToTarget) {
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

  const auto du = static_cast<std::int64_t>(std::llround(ua * kOne));
  const auto dv = static_cast<std::int64_t>(std::llround(vb * kOne));
  const int iw = image.width, ih = image.height;
  // Samples whose four texels lie inside have i < width - 1 and j < height - 1 (as unsigned: also i, j >= 0).
  const auto lastColumn = static_cast<unsigned>(iw - 1);
  const auto lastTexelRow = static_cast<unsigned>(ih - 1);
  auto texel = [&](int i, int j) -> unsigned {
    if (i < 0 || j < 0 || i >= iw || j >= ih) return 0;
    return image.data[static_cast<std::ptrdiff_t>(j) * image.stride + i];
  };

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
    std::int64_t s = std::llround((ua * x0 + sq) * kOne);
    std::int64_t t = std::llround((vb * x0 + tq) * kOne);
    std::uint8_t* row = target.data + static_cast<std::ptrdiff_t>(y) * target.stride;
    for (int x = x0; x <= x1; ++x, s += du, t += dv) {
      const int i = static_cast<int>(s >> kFractionBits);
      const int j = static_cast<int>(t >> kFractionBits);
      unsigned tl, tr, bl, br;
      if (static_cast<unsigned>(i) < lastColumn && static_cast<unsigned>(j) < lastTexelRow) {
        // Inside: the four texels are in the image (most samples).
        const std::uint8_t* p = image.data + static_cast<std::ptrdiff_t>(j) * image.stride + i;
        tl = p[0];
        tr = p[1];
        bl = p[image.stride];
        br = p[image.stride + 1];
        if ((tl | tr | bl | br) == 0) continue;
        if ((tl & tr & bl & br) == 255u) {
          row[x] = 255;
          continue;
        }
      } else {
        if (i < -1 || j < -1 || i >= iw || j >= ih) continue;
        tl = texel(i, j);
        tr = texel(i + 1, j);
        bl = texel(i, j + 1);
        br = texel(i + 1, j + 1);
        if ((tl | tr | bl | br) == 0) continue;
      }
      const unsigned wx = static_cast<unsigned>(s >> kWeightShift) & 0x7Fu;
      const unsigned wy = static_cast<unsigned>(t >> kWeightShift) & 0x7Fu;
      // pixman's weights in 1/128 steps, doubled to 1/256; the four weights sum to 65536.
      const unsigned top = tl * (128u - wx) + tr * wx;
      const unsigned bottom = bl * (128u - wx) + br * wx;
      const unsigned sample = ((top * (128u - wy) + bottom * wy) * 4u) >> 16;
      if (sample == 0) continue;
      row[x] = sample >= 255u ? std::uint8_t{255} : over(row[x], sample);
    }
  }
}

}  // namespace letrova::gfx
