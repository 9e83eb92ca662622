#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/geometry/Color.h"
#include "platform/gfx/DropShadow.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/FontStyle.h"
#include "platform/gfx/GradientEffect.h"
#include "platform/gfx/TextLayout.h"
#include "platform/gfx/Texture.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace letrova::gfx {
class Painter;
}

namespace letrova {

// How a piece of text is drawn on an ArtCanvas: the settings of a text view, in design units.
struct ArtText {
  gfx::FontPtr font;
  double size = 48.0;  // em size
  gfx::FontStyle style = gfx::FontStyle::Normal;
  Color color = Color::white();
  std::optional<gfx::GradientEffect> gradient;  // multiplied into the colour, as the app's gradient effect does
  std::optional<gfx::DropShadow> shadow;        // offset in design units, y up
  gfx::TextAlignment alignment = gfx::TextAlignment::MiddleCenter;
  double lineSpacing = 1.0;
  bool centreInk = false;  // centre the glyphs' ink in the box instead of the line block (icon glyphs)
};

// A picture being drawn: Cairo shapes for everything but text, and the app's own text layout and painter for text,
// so that glyphs in the demo pictures come out as the editor draws them.
//
// Drawing works in design units with the origin at the top-left corner and y down (Cairo's convention); the canvas
// maps its design size onto its pixel size, so one drawing routine makes a picture at any size (a background and
// the thumbnail that shows it).
class ArtCanvas {
 public:
  // A transparent picture of pixelWidth x pixelHeight pixels that shows designWidth x designHeight design units.
  ArtCanvas(int pixelWidth, int pixelHeight, double designWidth, double designHeight);
  ArtCanvas(const ArtCanvas&) = delete;
  ArtCanvas& operator=(const ArtCanvas&) = delete;
  ~ArtCanvas();

  // The Cairo context, in design units; drawing routines may transform it and must leave it as they found it.
  cairo_t* cr() const { return m_cr; }
  double designWidth() const { return m_designWidth; }
  double designHeight() const { return m_designHeight; }

  // Draws text (colour tags are read) laid out in the box whose top-left corner is (x, y), under the current
  // transformation of cr(). Text may overflow the box.
  void text(std::string_view text, const ArtText& style, double x, double y, double width, double height);

  // Paints what `fill` draws (in the current transformation of cr()) only inside the glyphs of text laid out as
  // text() would: a pattern fill. The style's colours are ignored.
  void textFilledWith(std::string_view text, const ArtText& style, double x, double y, double width, double height,
                      const std::function<void()>& fill);

  // The width and height, in design units, that text takes in the given style.
  static std::pair<double, double> measure(std::string_view text, const ArtText& style);

  // The picture drawn so far, as a straight-alpha texture with the given name.
  gfx::TexturePtr toTexture(std::string name) const;

 private:
  // The text drawn alone on a transparent painter of the canvas's pixel size (null when nothing shows).
  std::unique_ptr<gfx::Painter> paintText(std::string_view text, const ArtText& style, double x, double y, double width,
                                          double height) const;

  int m_pixelWidth;
  int m_pixelHeight;
  double m_designWidth;
  double m_designHeight;
  cairo_surface_t* m_surface = nullptr;
  cairo_t* m_cr = nullptr;
};

}  // namespace letrova
