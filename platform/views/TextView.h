#pragma once

// A text view: a string laid out in the node's rect with a font, size, style, alignment and line spacing, in the
// view's colour; rich-text colour tags (<color=#RRGGBBAA>...</color>) colour parts of it while richText is on.
//
// Geometry: one quad (six vertices) per visible character, built in the layout pass only when something that
// shapes it changed (text, font, size, style, alignment, line spacing, rich text, wrapping, the rect's size or the
// drawing scale); a change of colour, of the gradient effect or of a mesh effect only recomputes the vertex colours
// and reruns the effects. Order: layout, view colour, gradient effect, mesh effects (see MeshEffect.h).
//
// Alignment names (the "alignment" field): "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
// "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"; the editor uses the three middle ones.

#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/Font.h"
#include "platform/gfx/TextGeometry.h"
#include "platform/gfx/TextLayout.h"
#include "platform/views/AssetFields.h"
#include "platform/views/Graphic.h"

namespace letrova {

class Extrusion;

// A node's enabled Extrusion (Extrusion.h) makes it draw as a solid body reaching to another node.
class TextView : public Graphic {
 public:
  // ---- Text and its settings ----

  const std::string& text() const { return m_text; }
  void setText(std::string text);
  // The font, or null for the default font.
  const gfx::FontPtr& font() const { return m_font; }
  void setFont(gfx::FontPtr font);
  // The em size in canvas units (14 by default).
  int fontSize() const { return m_fontSize; }
  void setFontSize(int size);
  // 0 normal, 1 bold, 2 italic, 3 bold and italic; throws SceneError naming the node for any other number.
  int fontStyle() const { return m_fontStyle; }
  void setFontStyle(int style);
  gfx::TextAlignment alignment() const { return m_alignment; }
  void setAlignment(gfx::TextAlignment alignment);
  // The alignment's name ("MiddleCenter", ...).
  std::string alignmentName() const;
  // Sets the alignment by name; throws SceneError naming the node for an unknown name.
  void setAlignmentName(std::string name);
  // Factor on the font's line height (1 by default).
  float lineSpacing() const { return m_lineSpacing; }
  void setLineSpacing(float spacing);
  // Read colour tags (on by default); off shows them as text.
  bool richText() const { return m_richText; }
  void setRichText(bool on);
  // Break lines at spaces to fit the rect's width (off by default: lines overflow).
  bool wrap() const { return m_wrap; }
  void setWrap(bool on);
  // An outline around every glyph, this many canvas units wide (0, the default, draws none); negative widths
  // count as 0.
  float outlineWidth() const { return m_outlineWidth; }
  void setOutlineWidth(float width);
  // The outline's colour (its alpha times each character's); opaque black by default.
  Color outlineColor() const { return m_outlineColor; }
  void setOutlineColor(Color color);
  // Colour glyphs (emoji) in their own colours (on by default); off draws them as shapes in the view's colour, as a
  // shadow copy of the letters wants.
  bool colorGlyphs() const { return m_colorGlyphs; }
  void setColorGlyphs(bool on);

  // ---- Geometry ----

  // Makes the next layout pass recompute the vertex colours and rerun the gradient and mesh effects.
  void setVerticesDirty();
  // True while a change waits for the next layout pass.
  bool geometryDirty() const;
  // The geometry as drawn (brought up to date first).
  const gfx::TextGeometry& geometry();
  // The families of the fallback fonts the text's letters are drawn from (TextLayout::fallbackFamilies).
  std::vector<std::string> fallbackFamilies() const;
  // The letter each quad of the layout belongs to (TextGeometry::quadLetters), as the last layout pass made it; mesh
  // effects that move whole letters read it.
  const std::vector<std::uint32_t>& quadLetters() const { return m_layout.quadLetters; }
  // The size the text needs: the widest line and the height of the block of lines, in canvas units.
  float preferredWidth();
  float preferredHeight();
  // The distance from the rect's left edge to a caret before the character at byte offset caret of the first
  // line, in canvas units (input fields place their caret with it).
  float caretOffset(std::size_t caret) const;
  // How many times the text was laid out and how many times its vertices were rebuilt (for tests and benchmarks).
  int layoutCount() const { return m_layoutCount; }
  int vertexBuildCount() const { return m_vertexBuildCount; }

  // The name of an alignment, and the alignment of a name.
  static std::string_view alignmentNameOf(gfx::TextAlignment alignment);
  static std::optional<gfx::TextAlignment> alignmentFromName(std::string_view name);

  void updateGeometry() override;
  void draw(gfx::Painter& painter, const Affine2D& toScreen, float alpha) override;
  void drawMaskShape(gfx::Painter& painter, const Affine2D& toScreen) override;
  std::optional<Rect> screenBounds(const Affine2D& toScreen) override;

  static void bind(ClassBuilder<TextView>& b);

 protected:
  void colorChanged() override { setVerticesDirty(); }

 private:
  // The node's enabled extrusion, or nullptr.
  const Extrusion* extrusion() const;
  // The text as the body of an extrusion reaching `reach` (the node's own space).
  void drawExtruded(gfx::Painter& painter, const Affine2D& toScreen, float alpha, const Extrusion& extrusion,
                    Vec2 reach);
  // The layout settings of the view's own fields (white, raster scale 1).
  gfx::TextSettings layoutSettings() const;
  // The shadow of an enabled drop-shadow effect on this node, if any.
  std::optional<gfx::DropShadow> dropShadow() const;
  void relayout();

  std::string m_text;
  gfx::FontPtr m_font;
  int m_fontSize = 14;
  int m_fontStyle = 0;
  gfx::TextAlignment m_alignment = gfx::TextAlignment::MiddleCenter;
  float m_lineSpacing = 1.0f;
  bool m_richText = true;
  bool m_wrap = false;
  float m_outlineWidth = 0.0f;
  Color m_outlineColor = Color::black();
  bool m_colorGlyphs = true;

  bool m_layoutDirty = true;
  bool m_verticesDirty = true;
  // The node's layout stamp when the geometry was last checked against its rect and scale.
  std::uint32_t m_layoutSeen = 0;
  Rect m_layoutRect;
  float m_rasterScale = 0.0f;
  gfx::TextGeometry m_layout;    // laid out in white: the view colour is multiplied in afterwards
  gfx::TextGeometry m_geometry;  // as drawn
  int m_layoutCount = 0;
  int m_vertexBuildCount = 0;
  // fallbackFamilies() for the text and fonts it was last asked with.
  struct FallbackAnswer {
    std::string text;
    gfx::FontPtr font;
    std::shared_ptr<gfx::FontFallback> fallback;
    bool richText = true;
    std::vector<std::string> families;
  };
  mutable FallbackAnswer m_fallbackAnswer;
};

}  // namespace letrova
