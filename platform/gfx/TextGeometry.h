#pragma once

#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"
#include "platform/gfx/FontStyle.h"
#include "platform/gfx/GlyphAtlas.h"
#include "platform/gfx/PixelRect.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace letrova::gfx {

class Font;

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
// There is one quad per visible glyph, line by line in visual order (left to right; for left-to-right text the
// order of the characters in the string): spaces, line breaks and other characters without ink (and colour tags)
// have no quad. Most letters are one glyph; a letter of several glyphs (a base with a mark, a conjunct) has a
// quad for each, and quadLetters says which letter each quad belongs to.
// Each quad is two triangles, six vertices in this order:
//     0 top-left, 1 top-right, 2 bottom-right,  3 bottom-right, 4 bottom-left, 5 top-left.
// Drawing maps the glyph image through the affine map given by the top-left, top-right and bottom-left
// positions (vertices 0, 1, 4) and takes the colours of the four corners from vertices 0, 1, 2 and 4, so
// moving, rotating or recolouring the vertices is what gets drawn.
// The outline image of one quad's glyph (text laid out with an outline): where it lies in the atlas, and where its
// top-left corner sits relative to the top-left corner of the quad's own glyph image, in glyph image pixels (x
// right, y down). Drawing maps it through the same quad, so it follows whatever mesh effects did to the quad.
struct GlyphOutline {
  PixelRect atlasRect;
  int offsetX = 0;
  int offsetY = 0;
};

// What a quad shows, for drawing text as text (into a PDF) rather than as glyph images: the glyph of its font and
// the characters it stands for. The glyph's pen position lies left pixels left of and top pixels below the top-left
// corner of the quad's glyph image (width x height pixels at pixelSize pixels per em), so it follows the quad
// wherever mesh effects move it.
struct QuadGlyph {
  std::shared_ptr<const Font> font;
  std::uint32_t glyphId = 0;
  FontStyle style = FontStyle::Normal;
  float pixelSize = 0.0f;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::string text;  // the UTF-8 of the character (cluster) the glyph draws
};

// Which image of each glyph a pass over text draws: the glyph itself or its outline (see GlyphOutline).
enum class GlyphImage { Fill, Outline };

// Where quad q's glyph image (or its outline image) lies in the atlas (sx, sy, width, height: atlas pixels, rows
// downwards) and the map from its pixels (x right, y down from the image's top) to the text's local space, as the
// quad's vertices now stand; nothing when the quad shows no such image.
struct GlyphPlacement {
  int sx, sy, width, height;
  Affine2D toLocal;
};
struct TextGeometry;
std::optional<GlyphPlacement> glyphPlacement(const TextGeometry& geometry, std::size_t q, GlyphImage image);

struct TextGeometry {
  static constexpr std::size_t kVerticesPerQuad = 6;

  std::vector<TextVertex> vertices;
  std::shared_ptr<const GlyphAtlas> atlas;  // null when there is nothing to draw
  int lineCount = 0;                        // lines after breaking, empty lines included
  float preferredWidth = 0.0f;              // width of the widest line, trailing spaces left out
  float preferredHeight = 0.0f;             // height of the block of lines
  // With an outline: one entry per quad, in quad order (empty without one), and how far, in local units, the
  // outline reaches past the glyph images it surrounds.
  std::vector<GlyphOutline> outlines;
  float outlineReach = 0.0f;
  // The letter (grapheme cluster, counted in the text without its tags) each quad belongs to, in quad order.
  std::vector<std::uint32_t> quadLetters;
  // Quads whose glyph is a colour image (an emoji), in quad order; empty when none is. They are drawn from the
  // atlas's colour image in their own colours, only their alpha following the vertices; their coverage in the
  // atlas gives the shadow and the outline their shape.
  std::vector<bool> colorQuads;
  // One entry per quad, in quad order (shared: geometry is copied per draw and the glyphs never change with it).
  std::shared_ptr<const std::vector<QuadGlyph>> glyphs;
  // The outline's radius in glyph image pixels (0 without one).
  float outlinePixels = 0.0f;

  std::size_t quadCount() const { return vertices.size() / kVerticesPerQuad; }
  bool empty() const { return vertices.empty(); }
  // Quad q's corner colours (top-left, top-right, bottom-right, bottom-left); with paint, a shadow's or an outline's
  // one colour whose alpha follows each vertex's.
  std::array<Color, 4> quadCorners(std::size_t q, const Color* paint) const {
    const TextVertex* v = &vertices[q * kVerticesPerQuad];
    std::array<Color, 4> corners{v[0].color, v[1].color, v[2].color, v[4].color};
    if (paint != nullptr) {
      for (Color& c : corners) c = {paint->r, paint->g, paint->b, paint->a * c.a};
    }
    return corners;
  }
  // The bounding box of all vertex positions (a zero rect when there are none).
  Rect bounds() const;
  // The bounds of what is drawn: bounds() grown to hold the outline images however the quads were turned.
  Rect inkBounds() const;
};

}  // namespace letrova::gfx
