#include "platform/gfx/TextGeometry.h"

#include <algorithm>

namespace letrova::gfx {

Rect TextGeometry::bounds() const {
  if (vertices.empty()) {
    return {};
  }
  float minX = vertices.front().x;
  float maxX = minX;
  float minY = vertices.front().y;
  float maxY = minY;
  for (const TextVertex& v : vertices) {
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

Rect TextGeometry::inkBounds() const {
  const Rect box = bounds();
  if (outlines.empty() || !(outlineReach > 0.0f)) {
    return box;
  }
  // A turned quad's outline corner lies up to reach times the square root of two from the quad's own corner.
  const float by = outlineReach * 1.4143f;
  return {box.x - by, box.y - by, box.width + 2.0f * by, box.height + 2.0f * by};
}

}  // namespace letrova::gfx
