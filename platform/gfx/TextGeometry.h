#pragma once

#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"
#include "platform/gfx/GlyphAtlas.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace letrova::gfx {

// One vertex of laid-out text. Position in the text view's local space (y up, the same space as the rect the
// text was laid out in); colour with straight alpha; texture coordinates into the geometry's glyph atlas.
struct TextVertex {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  Color color;
  float u = 0.0f;
  float v = 0.0f;
};

// The geometry of a text view, as mesh effects (arched text, gradient) see and change it before drawing.
//
// There is one quad per VISIBLE character, in the order of the characters in the string: spaces, line breaks
// and other characters without ink (and colour tags) have no quad, so quad k is the k-th character that shows.
// Each quad is two triangles, six vertices in this order:
//     0 top-left, 1 top-right, 2 bottom-right,  3 bottom-right, 4 bottom-left, 5 top-left.
// Drawing maps the glyph image through the affine map given by the top-left, top-right and bottom-left
// positions (vertices 0, 1, 4) and takes the colours of the four corners from vertices 0, 1, 2 and 4, so
// moving, rotating or recolouring the vertices is what gets drawn.
struct TextGeometry {
  static constexpr std::size_t kVerticesPerQuad = 6;

  std::vector<TextVertex> vertices;
  std::shared_ptr<const GlyphAtlas> atlas;  // null when there is nothing to draw
  int lineCount = 0;                        // lines after breaking, empty lines included
  float preferredWidth = 0.0f;              // width of the widest line, trailing spaces left out
  float preferredHeight = 0.0f;             // height of the block of lines

  std::size_t quadCount() const { return vertices.size() / kVerticesPerQuad; }
  bool empty() const { return vertices.empty(); }
  // The bounding box of all vertex positions (a zero rect when there are none).
  Rect bounds() const;
};

}  // namespace letrova::gfx
