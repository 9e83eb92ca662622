#pragma once

#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"
#include "platform/gfx/DropShadow.h"
#include "platform/gfx/PixelRect.h"
#include "platform/gfx/TextCoverage.h"
#include "platform/gfx/TextGeometry.h"
#include "platform/gfx/Texture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_pattern cairo_pattern_t;

namespace letrova::gfx {

// How a texture is drawn.
struct ImageDrawOptions {
  Color tint = Color::white();  // multiplied into every pixel; its alpha is the drawing's opacity
  float fillAmount = 1.0f;  // 0..1: only the left part of the rect shows (progress bars); the picture is not squeezed
};

// Draws into an RGBA screen image (a Cairo image surface, premultiplied inside, straight alpha when read out).
//
// Screen space: pixels with the origin at the BOTTOM-LEFT corner, y up. Every drawing call takes the map from
// the item's local space (y up: a rect's y is its lower edge) to screen space, so the caller composes the
// camera and the node transforms and the painter adds the flip to Cairo's rows.
//
// Groups, clips and masks nest as a stack (push/pop in reverse order; a mismatch throws std::logic_error).
// A group or mask is only as large as the screen bounds it is given: pass the bounds of the layer it serves,
// not the whole screen, to keep a frame cheap (bounds(...) below computes them).
class Painter {
 public:
  // A new screen image of the given size, all pixels transparent black.
  Painter(int width, int height);
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;
  ~Painter();

  // A painter over a vector surface (a PDF page) whose drawing space is width x height units, as an image of that
  // many pixels would be: the same calls draw the same picture. Text is drawn as the glyphs of its fonts, pictures
  // from their own pixels at their full size; a blurred shadow, which has no vector form, is drawn as a picture of
  // one pixel per unit. The painter holds a reference to the surface. Reading pixels back throws GfxError.
  [[nodiscard]] static std::unique_ptr<Painter> onVectorSurface(cairo_surface_t* surface, int width, int height);
  // Whether this painter draws into a vector surface.
  bool isVector() const { return m_vector; }

  int width() const { return m_width; }
  int height() const { return m_height; }

  // Sets every pixel inside the current clip (the whole image when none) to the colour.
  void clear(Color color);
  // Sets every pixel inside the current clip to transparent black.
  void clearTransparent() { clear(Color::clear()); }

  // Fills a rect of local space with a colour.
  void fillRect(const Rect& rect, const Affine2D& toScreen, Color color);
  // Draws the texture stretched over rect (its top row along the rect's top edge), tinted and filled as asked.
  void drawTexture(const Texture& texture, const Rect& rect, const Affine2D& toScreen,
                   const ImageDrawOptions& options = {});
  // Draws text geometry (possibly changed by mesh effects) with its vertex colours; an enabled shadow is drawn
  // first, under the text, blurred when it asks for it. With an outline colour and geometry laid out with an
  // outline, the outline images are drawn in that colour (alpha times each vertex's) between shadow and text, and
  // the shadow takes their shape. Quads whose four corners are fully transparent are skipped.
  void drawText(const TextGeometry& geometry, const Affine2D& toScreen, const DropShadow* shadow = nullptr,
                const Color* outline = nullptr);

  // Limits drawing to a rect of local space until the matching popClip().
  void pushClip(const Rect& rect, const Affine2D& toScreen);
  // Limits drawing to the union of whole-pixel rects of screen space (origin bottom-left) until popClip().
  void pushClip(const std::vector<PixelRect>& screenRects);
  void popClip();

  // Composites another painter's image over this one (premultiplied OVER), its lower-left corner at screen pixel
  // (x, y) of this image, inside the current clip; alpha (0..1) fades it.
  void drawLayer(const Painter& layer, int x, int y, float alpha = 1.0f);
  // Puts another painter's pixels in place of this one's, as they are (no blending), its lower-left corner at screen
  // pixel (x, y) of this image, inside the current clip and the layer's extent.
  void copyLayer(const Painter& layer, int x, int y);

  // Starts a group limited to screenBounds; drawing goes into it until popGroup().
  void pushGroup(const Rect& screenBounds);
  // Ends the group and composites it with the given opacity (0..1).
  void popGroup(float alpha);

  // Soft mask, in three steps. beginMask(): drawing now builds the mask graphic (limited to screenBounds).
  // beginMaskedContent(): drawing now builds the content. endMask(alpha): the content is composited only where
  // the mask graphic has alpha, multiplied by that alpha and by `alpha`. The mask graphic itself is not shown.
  void beginMask(const Rect& screenBounds);
  void beginMaskedContent();
  void endMask(float alpha = 1.0f);

  // The screen-space bounding box of a local rect under a map (for group and mask bounds).
  static Rect bounds(const Rect& rect, const Affine2D& toScreen);
  // The screen-space bounds of text geometry with its outline, grown to include its shadow (and the shadow's blur)
  // when one is given and enabled.
  static Rect bounds(const TextGeometry& geometry, const Affine2D& toScreen, const DropShadow* shadow = nullptr);

  // A new straight-alpha texture holding a rect of the screen image; rect.x, rect.y is its lower-left corner
  // in screen pixels (origin bottom-left), and the texture is upright (its row 0 is the rect's top row).
  // Parts of the rect outside the image read as transparent black.
  [[nodiscard]] std::shared_ptr<Texture> readRect(const PixelRect& rect, std::string name = {}) const;
  // The rect of the screen image (as readRect reads it) encoded as a PNG, straight from the drawn pixels: the same
  // file as readRect(rect)->encodePng(threads), without the texture in between. threads as Texture::encodePng.
  [[nodiscard]] std::vector<std::uint8_t> encodePngRect(const PixelRect& rect, int threads = 1,
                                                        const std::string& name = {}) const;
  // The whole screen image as a straight-alpha texture.
  [[nodiscard]] std::shared_ptr<Texture> toTexture(std::string name = {}) const;

  // The raw image for presenting it in a window: premultiplied ARGB32 words in native byte order, rows top to
  // bottom, `stride()` bytes apart. Valid until the next drawing call.
  const std::uint8_t* premultipliedData() const;
  int stride() const;

 private:
  enum class Entry { Clip, Group, MaskGraphic, MaskContent };

  struct VectorTarget {};
  Painter(cairo_surface_t* surface, int width, int height, VectorTarget);
  // drawText on a vector surface: each pass as glyphs of the text's fonts (the blurred shadow as a picture). False
  // when the geometry does not say which glyphs its quads show; the caller draws the glyph images then.
  bool drawTextAsGlyphs(const TextGeometry& geometry, const Affine2D& toScreen, const DropShadow* shadow,
                        const Color* outline);
  // One pass as glyphs: filled in the vertex colours (paint null) or in paint; stroked along the outline when
  // strokePixels is above 0 (a stroke that wide in glyph image pixels).
  void drawGlyphPass(const TextGeometry& geometry, const Affine2D& toScreen, const Color* paint, float strokePixels);

  void setScreenMatrix(const Affine2D& toScreen);
  Affine2D deviceFrom(const Affine2D& toScreen) const;
  void clipToScreenBounds(const Rect& screenBounds);
  // The device rect (rows downwards) that drawn pictures and text coverages are kept for: inside a group or mask its
  // box (nothing outside it shows), else the whole image (so that what is kept does not follow each frame's clip).
  PixelRect keptPart() const;
  // One pass over text (shadow, outline or text) of one glyph image; with paint, in that colour (alpha times the
  // vertex alpha) instead of the vertex colours: as one mask when its colours allow, else glyph by glyph.
  void drawTextPass(const TextGeometry& geometry, const Affine2D& toScreen, const Color* paint, GlyphImage image);
  // Composites a text pass of one colour through its coverage straight into the target's pixels when the target is
  // a plain image clipped to whole-pixel rects (the pixels Cairo's mask gives, without its set-up); false when
  // Cairo must do it.
  bool fillCoverage(const TextCoverage::Placed& coverage, const Color& color);
  // Draws every quad's glyph image one by one, coloured as drawTextPass.
  void drawQuads(const TextGeometry& geometry, const Affine2D& toScreen, const Color* paint, GlyphImage image);
  // Draws the colour glyphs (emoji) in their own colours, each at the alpha of its top-left vertex.
  void drawColorQuads(const TextGeometry& geometry, const Affine2D& toScreen);
  // A pass in one colour into a group that is blurred before it is composited.
  void drawBlurredQuads(const TextGeometry& geometry, const Affine2D& toScreen, const Color& paint, GlyphImage image,
                        float blurPixels);
  void expect(Entry entry, const char* operation);

  int m_width = 0;
  int m_height = 0;
  cairo_surface_t* m_surface = nullptr;
  cairo_t* m_cr = nullptr;
  std::vector<Entry> m_stack;
  std::vector<cairo_pattern_t*> m_masks;  // mask graphics of the open soft masks, innermost last
  bool m_vector = false;
};

}  // namespace letrova::gfx
