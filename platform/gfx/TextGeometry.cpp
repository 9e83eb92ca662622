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

}  // namespace letrova::gfx
