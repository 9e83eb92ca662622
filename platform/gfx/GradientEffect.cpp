/*
 * Computes a gradient colour from a position in a box and multiplies it into text vertex colours.
 * Applying it measures the box once over the whole geometry, then asks for the colour at each
 * vertex, so the gradient spans the text rather than restarting at each glyph.
 */
#include "platform/gfx/GradientEffect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace letrova::gfx {

namespace {

// Indexed by the enumerator's value in both conversions, so the order must match
// GradientDirection.
constexpr std::array<std::string_view, 4> kNames{"Horizontal", "Vertical", "Angle", "Diagonal"};

Color mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

std::optional<GradientDirection> gradientDirectionFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) {
      return static_cast<GradientDirection>(i);
    }
  }
  return std::nullopt;
}

std::string_view gradientDirectionName(GradientDirection direction) {
  return kNames[static_cast<std::size_t>(direction)];
}

// Checks all four colours whatever the direction: a Horizontal gradient with a non-white color3
// still goes through the vertices, though that colour has no effect.
bool GradientEffect::isNeutral() const {
  return color1 == Color::white() && color2 == Color::white() && color3 == Color::white() && color4 == Color::white();
}

Color GradientEffect::colorAt(const Rect& bounds, float x, float y) const {
  // Fractions across the box: fx from the left edge, fy from the top edge.
  const float fx = bounds.width > 0.0f ? std::clamp((x - bounds.x) / bounds.width, 0.0f, 1.0f) : 0.0f;
  // Space is y-up, so the distance is taken down from the top edge. A box without height yields 0,
  // which means color1 for Vertical.
  const float fy = bounds.height > 0.0f ? std::clamp((bounds.max().y - y) / bounds.height, 0.0f, 1.0f) : 0.0f;
  switch (direction) {
    case GradientDirection::Horizontal:
      return mix(color1, color2, fx);
    case GradientDirection::Vertical:
      return mix(color1, color2, fy);
    case GradientDirection::Angle: {
      const double radians = static_cast<double>(angle) * std::numbers::pi / 180.0;
      const double dx = std::cos(radians);
      const double dy = std::sin(radians);
      // The box's corners project onto the direction between -reach and +reach around its centre.
      const double reach = std::abs(dx) * bounds.width * 0.5 + std::abs(dy) * bounds.height * 0.5;
      // A box without extent has no direction to run along, and the division below would be by
      // zero.
      if (reach <= 0.0) {
        return color1;
      }
      // Signed distance from the centre along the direction. In a 100 x 50 box at 45 degrees,
      // reach is about 53; the top-right corner lies 53 along and gets 1, the centre 0.5, the
      // bottom-left corner 0.
      const double along = (x - bounds.center().x) * dx + (y - bounds.center().y) * dy;
      return mix(color1, color2, static_cast<float>(std::clamp(0.5 + along / (2.0 * reach), 0.0, 1.0)));
    }
    case GradientDirection::Diagonal:
      return mix(mix(color1, color2, fx), mix(color3, color4, fx), fy);
  }
  return Color::white();
}

void GradientEffect::apply(TextGeometry& geometry) const {
  if (isNeutral() || geometry.vertices.empty()) {
    return;
  }
  const Rect box = geometry.bounds();
  for (TextVertex& vertex : geometry.vertices) {
    vertex.color = vertex.color * colorAt(box, vertex.x, vertex.y);
  }
}

}  // namespace letrova::gfx
