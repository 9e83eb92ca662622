#pragma once

#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"
#include "platform/gfx/TextGeometry.h"

namespace letrova::gfx {

// How one pass over text (the text, its outline or its shadow) is coloured. Most text has one colour, and a gradient
// effect without mesh effects gives colours that change linearly along one direction; either is drawn as one mask (the
// text's coverage, TextCoverage.h) of one colour or one linear gradient. Anything else (colour tags, per-letter
// colours, four-corner gradients, gradients that mesh effects moved) is drawn glyph by glyph with each quad's corner
// colours.
struct TextPaint {
  enum class Kind { Nothing, Solid, Gradient, PerGlyph };
  Kind kind = Kind::PerGlyph;
  Color color;  // Solid; Gradient: at start
  Color endColor;
  Vec2 start;  // Gradient: the local points where the colour is color and endColor
  Vec2 end;

  // The paint of geometry's vertex colours, or with paint (a shadow's or an outline's colour) that colour with each
  // vertex's alpha.
  static TextPaint of(const TextGeometry& geometry, const Color* paint);
};

}  // namespace letrova::gfx
