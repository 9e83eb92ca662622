#pragma once

#include "platform/geometry/Color.h"
#include "platform/gfx/TextGeometry.h"

#include <optional>
#include <string_view>

namespace letrova::gfx {

// The directions of a gradient effect, named "Horizontal", "Vertical", "Angle", "Diagonal".
enum class GradientDirection {
  Horizontal,
  Vertical,
  Angle,
  Diagonal,
};

// The direction with exactly this name (case-sensitive), or nothing.
std::optional<GradientDirection> gradientDirectionFromName(std::string_view name);
// The name of a direction ("Horizontal", ...).
std::string_view gradientDirectionName(GradientDirection direction);

// A gradient multiplied into the vertex colours of text, over the bounding box of the text's vertices:
//   Horizontal  color1 at the left edge to color2 at the right edge
//   Vertical    color1 at the top edge to color2 at the bottom edge
//   Angle       color1 to color2 along the direction `angle` (degrees, counter-clockwise from pointing right;
//               the default 45 runs from the bottom-left corner to the top-right corner)
//   Diagonal    one colour per corner: color1 top-left, color2 top-right, color3 bottom-left, color4 bottom-right
// Horizontal, Vertical and Angle do not use color3 and color4. Each is linear (or, for Diagonal, bilinear) in
// the position, so the painter's per-corner colour interpolation draws it exactly, without banding at the
// quads. Channels, alpha included, are mixed linearly. Four white colours leave the geometry exactly as it was.
struct GradientEffect {
  GradientDirection direction = GradientDirection::Horizontal;
  Color color1 = Color::white();
  Color color2 = Color::white();
  Color color3 = Color::white();
  Color color4 = Color::white();
  float angle = 45.0f;

  // True when all four colours are white, so that applying the effect changes nothing.
  bool isNeutral() const;
  // The gradient colour at the point (x, y) of a y-up space for the given bounds.
  Color colorAt(const Rect& bounds, float x, float y) const;
  // Multiplies every vertex colour by the gradient colour at the vertex.
  void apply(TextGeometry& geometry) const;
};

}  // namespace letrova::gfx
