#pragma once

#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/FontFallback.h"
#include "platform/gfx/FontStyle.h"
#include "platform/gfx/TextGeometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace letrova::gfx {

// Where the block of lines sits in the layout rect (vertically) and where each line sits (horizontally).
enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// How a text view's string is laid out.
struct TextSettings {
  FontPtr font;                         // required; no font gives empty geometry
  float fontSize = 14.0f;               // em size in canvas units
  FontStyle style = FontStyle::Normal;  // bold and italic are synthesised on the face
  TextAlignment alignment = TextAlignment::MiddleCenter;
  float lineSpacing = 1.0f;      // factor on the font's line height
  Color color = Color::white();  // multiplied with the colour tags
  bool richText = true;          // read <color> tags; otherwise they are text
  bool wrap = false;             // break lines at spaces to fit the rect's width
  float rasterScale = 1.0f;      // glyph image pixels per canvas unit: set it to the scale
                                 // the text is drawn at, so glyphs are drawn near 1:1
  float outlineWidth = 0.0f;     // canvas units: above 0, every glyph also gets an outline image that
                                 // reaches this far past its edge (TextGeometry::outlines)
  std::shared_ptr<FontFallback> fallback;  // fonts for letters the font lacks; none shows them as its box

  // Every member: two layouts with equal settings (and text and rect) are the same layout.
  friend bool operator==(const TextSettings&, const TextSettings&) = default;
};

// Lays out text into per-glyph quads with HarfBuzz shaping and FreeType glyph images.
//
// Each paragraph is split into runs by direction (the bidirectional algorithm), script and font (TextRuns.h): a
// letter the font lacks comes from the fallback, a letter no installed font has shows the font's missing-glyph box
// (a drawn box when the font's own is empty). Lines are broken in the text's order and then put in visual order.
// Lines are broken at "\n" (a "\r" before it is dropped) and, with wrap, at spaces (a word longer than the
// width is broken between characters). Line height is (ascender - descender + line gap) x fontSize / em x
// lineSpacing; the block of lines is the first line's ascender down to the last line's descender. Upper puts
// the block's top at the rect's top, Middle centres it, Lower puts its bottom on the rect's bottom; Left,
// Center and Right place each line by its width without trailing spaces. Text may overflow the rect; it is
// not clipped. A vertex colour is settings.color multiplied by the colour of its character's tag.
class TextLayout {
 public:
  // The geometry of text laid out in rect (the text view's local space, y up).
  static TextGeometry build(std::string_view text, const TextSettings& settings, const Rect& rect);
  // The x, in the same space, of a caret before the letter at byte offset caret of the first line (an offset past
  // the first line gives its end), placed as build places that line: at the letter's left edge in left-to-right
  // text, at its right edge in right-to-left text. Wrapping is not applied: this serves single-line input fields.
  // The families of the fallback fonts the layout of text draws letters from (fonts other than settings.font), in
  // the order first used.
  static std::vector<std::string> fallbackFamilies(std::string_view text, const TextSettings& settings);
  static float caretX(std::string_view text, const TextSettings& settings, const Rect& rect, std::size_t caret);
};

}  // namespace letrova::gfx
