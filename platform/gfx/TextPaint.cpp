#include "platform/gfx/TextPaint.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace letrova::gfx {

namespace {

// The colour a text vertex is drawn in: its own, or for a shadow or an outline that pass's colour with the vertex's
// alpha.
Color drawnColor(const TextVertex& v, const Color* paint) {
  if (!paint) return v.color;
  return {paint->r, paint->g, paint->b, paint->a * v.color.a};
}

// Colours within this of the fitted ones (in 0..1) count as fitting: well below one step of a byte.
constexpr float kColorTolerance = 0.4f / 255.0f;

}  // namespace

TextPaint TextPaint::of(const TextGeometry& geometry, const Color* paint) {
  constexpr std::array<std::size_t, 4> kCorners{0, 1, 2, 4};
  const std::size_t quads = geometry.quadCount();
  auto corner = [&](std::size_t q, std::size_t c) -> const TextVertex& {
    return geometry.vertices[q * TextGeometry::kVerticesPerQuad + kCorners[c]];
  };
  const Color first = drawnColor(corner(0, 0), paint);
  bool uniform = true;
  for (std::size_t q = 0; q < quads && uniform; ++q) {
    for (std::size_t c = 0; c < 4 && uniform; ++c) uniform = drawnColor(corner(q, c), paint) == first;
  }
  if (uniform) return {first.a > 0.0f ? TextPaint::Kind::Solid : TextPaint::Kind::Nothing, first, {}, {}, {}};

  // Fit colour = c0 + g . (p - p0) per channel through three corners far apart, then check every corner.
  const Vec2 p0{corner(0, 0).x, corner(0, 0).y};
  Vec2 p1 = p0;
  Color c1 = first;
  for (std::size_t q = 0; q < quads; ++q) {
    for (std::size_t c = 0; c < 4; ++c) {
      const Vec2 p{corner(q, c).x, corner(q, c).y};
      if (Vec2::distance(p, p0) > Vec2::distance(p1, p0)) {
        p1 = p;
        c1 = drawnColor(corner(q, c), paint);
      }
    }
  }
  Vec2 p2 = p0;
  Color c2 = first;
  float area = 0.0f;
  const Vec2 d1 = p1 - p0;
  for (std::size_t q = 0; q < quads; ++q) {
    for (std::size_t c = 0; c < 4; ++c) {
      const Vec2 p{corner(q, c).x, corner(q, c).y};
      const float cross = std::abs(d1.x * (p.y - p0.y) - d1.y * (p.x - p0.x));
      if (cross > area) {
        area = cross;
        p2 = p;
        c2 = drawnColor(corner(q, c), paint);
      }
    }
  }
  const Vec2 d2 = p2 - p0;
  const float det = d1.x * d2.y - d1.y * d2.x;
  if (!(std::abs(det) > 1e-3f)) return {};
  const std::array<float, 4> v0{first.r, first.g, first.b, first.a};
  const std::array<float, 4> v1{c1.r, c1.g, c1.b, c1.a};
  const std::array<float, 4> v2{c2.r, c2.g, c2.b, c2.a};
  std::array<Vec2, 4> slope;
  for (std::size_t k = 0; k < 4; ++k) {
    const float e1 = v1[k] - v0[k];
    const float e2 = v2[k] - v0[k];
    slope[k] = {(e1 * d2.y - e2 * d1.y) / det, (d1.x * e2 - d2.x * e1) / det};
  }
  // One direction for all channels: the steepest channel's.
  std::size_t steepest = 0;
  for (std::size_t k = 1; k < 4; ++k) {
    if (slope[k].length() > slope[steepest].length()) steepest = k;
  }
  const float length = slope[steepest].length();
  if (!(length > 0.0f)) return {};
  const Vec2 n = slope[steepest] / length;
  std::array<float, 4> along;
  for (std::size_t k = 0; k < 4; ++k) along[k] = slope[k].x * n.x + slope[k].y * n.y;
  float low = 0.0f;
  float high = 0.0f;
  for (std::size_t q = 0; q < quads; ++q) {
    for (std::size_t c = 0; c < 4; ++c) {
      const TextVertex& v = corner(q, c);
      const float u = (v.x - p0.x) * n.x + (v.y - p0.y) * n.y;
      const Color actual = drawnColor(v, paint);
      const std::array<float, 4> a{actual.r, actual.g, actual.b, actual.a};
      for (std::size_t k = 0; k < 4; ++k) {
        if (std::abs(v0[k] + along[k] * u - a[k]) > kColorTolerance) return {};
      }
      low = std::min(low, u);
      high = std::max(high, u);
    }
  }
  auto at = [&](float u) {
    return Color{v0[0] + along[0] * u, v0[1] + along[1] * u, v0[2] + along[2] * u, v0[3] + along[3] * u};
  };
  return {TextPaint::Kind::Gradient, at(low), at(high), p0 + n * low, p0 + n * high};
}

}  // namespace letrova::gfx
