/*
 * Works out from a quad's current vertices which atlas pixels it shows and how they map to local
 * space, and measures the box the text covers. Everything is computed from the vertices on each
 * call, so mesh effects that move them are followed.
 */
#include "platform/gfx/TextGeometry.h"

#include <algorithm>
#include <cmath>

namespace letrova::gfx {

namespace {

std::optional<GlyphPlacement> placementOf(const TextVertex* v, int atlasWidth, int atlasHeight) {
  const TextVertex& topLeft = v[0];
  const TextVertex& topRight = v[1];
  const TextVertex& bottomRight = v[2];
  const TextVertex& bottomLeft = v[4];
  // Texture coordinates are fractions of the atlas: u = 0.25 in an atlas 512 wide is column 128.
  // Rounding absorbs float error that truncation would turn into a pixel lost.
  const int sx = std::clamp(static_cast<int>(std::lround(topLeft.u * atlasWidth)), 0, atlasWidth);
  const int sy = std::clamp(static_cast<int>(std::lround(topLeft.v * atlasHeight)), 0, atlasHeight);
  const int ex = std::clamp(static_cast<int>(std::lround(bottomRight.u * atlasWidth)), 0, atlasWidth);
  const int ey = std::clamp(static_cast<int>(std::lround(bottomRight.v * atlasHeight)), 0, atlasHeight);
  const int width = ex - sx;
  const int height = ey - sy;
  // Also keeps the divisions below from dividing by zero.
  if (width <= 0 || height <= 0) return std::nullopt;
  const Vec2 origin{topLeft.x, topLeft.y};
  // Local-space step per image pixel: a top edge 30 units long over 20 pixels gives 1.5.
  const Vec2 ex1{(topRight.x - topLeft.x) / static_cast<float>(width),
                 (topRight.y - topLeft.y) / static_cast<float>(width)};
  const Vec2 ey1{(bottomLeft.x - topLeft.x) / static_cast<float>(height),
                 (bottomLeft.y - topLeft.y) / static_cast<float>(height)};
  return GlyphPlacement{sx, sy, width, height, Affine2D::fromBasis(origin, ex1, ey1)};
}

}  // namespace

std::optional<GlyphPlacement> glyphPlacement(const TextGeometry& geometry, std::size_t q, GlyphImage image) {
  // The geometry must have an atlas, and q must be below quadCount().
  const GlyphAtlas& atlas = *geometry.atlas;
  std::optional<GlyphPlacement> glyph =
      placementOf(&geometry.vertices[q * TextGeometry::kVerticesPerQuad], atlas.width(), atlas.height());
  if (!glyph || image == GlyphImage::Fill) return glyph;
  // The outline image lies in the glyph's pixel grid, moved by its offset.
  if (q >= geometry.outlines.size()) return std::nullopt;
  const GlyphOutline& ring = geometry.outlines[q];
  if (ring.atlasRect.width <= 0 || ring.atlasRect.height <= 0) return std::nullopt;
  // The offset is applied before toLocal, so it counts in glyph pixels and turns and scales with
  // the quad.
  return GlyphPlacement{
      ring.atlasRect.x, ring.atlasRect.y, ring.atlasRect.width, ring.atlasRect.height,
      glyph->toLocal * Affine2D::translation({static_cast<float>(ring.offsetX), static_cast<float>(ring.offsetY)})};
}


Rect TextGeometry::bounds() const {
  if (vertices.empty()) {
    return {};
  }
  // Starting from a real vertex rather than zero keeps the origin out of the box.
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
  // The box grows on both sides, hence twice in size: a reach of 2 adds about 2.83 per side.
  return {box.x - by, box.y - by, box.width + 2.0f * by, box.height + 2.0f * by};
}

}  // namespace letrova::gfx
