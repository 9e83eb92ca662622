/*
 * Fits a shape into an area by keeping one side full, scaling the other and centring the result.
 */
#include "platform/window/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace letrova {

Rect letterbox(Vec2 area, Vec2 shape) {
  const float w = std::max(std::round(area.x), 1.0f);
  const float h = std::max(std::round(area.y), 1.0f);
  if (!(shape.x > 0.0f) || !(shape.y > 0.0f)) return {0.0f, 0.0f, w, h};
  float width = w;
  float height = h;
  if (w * shape.y > h * shape.x) {
    // Wider than the shape: bars left and right.
    width = std::clamp(std::round(h * shape.x / shape.y), 1.0f, w);
  } else {
    height = std::clamp(std::round(w * shape.y / shape.x), 1.0f, h);
  }
  // Shape 1080x1920 in 1000x1000: width 562.5 rounds to 563, x is floor(218.5) = 218, and the odd
  // pixel goes right.
  return {std::floor((w - width) * 0.5f), std::floor((h - height) * 0.5f), width, height};
}

}  // namespace letrova
