#pragma once

#include "platform/gfx/FontStyle.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct hb_font_t;
struct FT_FaceRec_;
typedef struct _cairo_font_face cairo_font_face_t;

namespace letrova::gfx {

// A glyph rasterised as 8-bit coverage. left and top place the bitmap relative to the pen position on the
// baseline, in pixels, with top measured upwards (the FreeType convention).
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  std::vector<std::uint8_t> alpha;  // width * height bytes, rows top to bottom
  // A colour glyph (an emoji): width * height premultiplied ARGB pixels (Cairo's ARGB32), rows top to bottom, drawn
  // in their own colours; alpha is then their alpha channel, the glyph's shape for shadows and outlines.
  std::vector<std::uint32_t> color;

  bool empty() const { return width == 0 || height == 0; }
  bool isColor() const { return !color.empty(); }
};

// How a run of text is shaped: its direction, its script (an ISO 15924 tag as HarfBuzz reads it, 0 to guess from
// the text) and its language (a BCP 47 tag, empty for none).
struct ShapeRun {
  bool rightToLeft = false;
  std::uint32_t script = 0;
  std::string_view language;
};

// One glyph of shaped text, in font units.
struct ShapedGlyph {
  std::uint32_t glyphId = 0;
  std::size_t cluster = 0;  // byte offset, in the shaped string, of the character the glyph comes from
  float xAdvance = 0.0f;
  float xOffset = 0.0f;
  float yOffset = 0.0f;
};

// Vertical metrics in font units; descender is negative below the baseline.
struct FontMetrics {
  float ascender = 0.0f;
  float descender = 0.0f;
  float lineGap = 0.0f;
};

// One TrueType or OpenType font (one face of a file, the first unless told): a FreeType face for rasterising and
// a HarfBuzz font for shaping, over one copy of the file's bytes. Its name is the asset name, the file's name.
// Bold and italic are synthesised on the face, whatever its own style: outlines are emboldened by 1/24 em (advances
// grow by the same) and sheared by about 12 degrees. A text shows one face (a family's other faces are never
// chosen for it), and a face's style flags do not say that another face exists: the one face of a script family is
// often flagged bold and italic, and a style asked for on it must still show. Colour glyphs (bitmap strikes in CBDT,
// layers in COLR) come out as colour bitmaps, scaled from the nearest strike; they are not emboldened or sheared.
//
// A font may be shared by threads: shaping reads only, and the glyph caches and the FreeType face are behind a lock.
class Font {
 public:
  // Loads a font file (face faceIndex of a collection); throws GfxError naming the path when it cannot be read or
  // is not a font.
  [[nodiscard]] static std::shared_ptr<Font> loadFile(const std::filesystem::path& path, int faceIndex = 0);
  // The same under another asset name (a package file that holds the font of that name); path() is still the file.
  [[nodiscard]] static std::shared_ptr<Font> loadFileNamed(const std::filesystem::path& path, std::string name);
  // Loads a font from bytes (a font asset out of a package); throws GfxError naming `name` on failure.
  [[nodiscard]] static std::shared_ptr<Font> loadMemory(std::vector<std::uint8_t> bytes, std::string name);

  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font();

  // The asset name: the file name of the font file, or the name given to loadFileNamed or loadMemory.
  const std::string& name() const { return m_name; }
  // The file the font came from; empty for a font loaded from memory.
  const std::filesystem::path& path() const { return m_path; }
  // The bytes of the font file (a copy is enough to load the same font again).
  const std::vector<std::uint8_t>& bytes() const { return *m_bytes; }
  int faceIndex() const { return m_faceIndex; }
  std::string familyName() const;
  // Whether the font has a glyph of its own for the code point (not the missing-glyph box).
  bool hasGlyph(char32_t codePoint) const;
  // Whether the font holds colour glyphs (CBDT bitmaps or COLR layers).
  bool hasColorGlyphs() const { return m_color; }
  // Whether the font maps at least one character to a glyph (a face with glyphs but no character map shows
  // nothing).
  bool hasCharacters() const;
  // Whether the face itself is bold or italic (then that part of a style is not synthesised).
  bool faceIsBold() const;
  bool faceIsItalic() const;

  int unitsPerEm() const { return m_unitsPerEm; }
  FontMetrics metrics() const { return m_metrics; }
  // The extra advance, in font units, that synthesised bold adds to each glyph under the given style.
  float boldExtraAdvance(FontStyle style) const;

  // Shapes the bytes [begin, end) of a UTF-8 string (the whole string is context) with kerning but without
  // discretionary ligatures, so that Latin letters keep glyphs of their own; scripts whose letters join or combine
  // (Arabic, Devanagari, ...) get their required forms. Without a script the run's properties are guessed from the
  // text. Glyphs come in visual order (right to left runs reversed), clusters as byte offsets into utf8.
  std::vector<ShapedGlyph> shape(std::string_view utf8, std::size_t begin, std::size_t end,
                                 const ShapeRun& run = {}) const;

  // The glyph rasterised at pixelSize pixels per em in the given style; cached per glyph, size and style.
  std::shared_ptr<const GlyphBitmap> glyphBitmap(std::uint32_t glyphId, float pixelSize, FontStyle style) const;
  // The glyph grown by an outline of radiusPixels on every side (the filled glyph and a stroke of that radius along
  // every contour, with round joins), as coverage placed like glyphBitmap's; cached like it, per radius as well.
  std::shared_ptr<const GlyphBitmap> outlineBitmap(std::uint32_t glyphId, float pixelSize, FontStyle style,
                                                   float radiusPixels) const;

  // The font as a Cairo font face for drawing glyphs as glyphs (a PDF embeds the font), with bold and italic
  // synthesised as style asks where the face lacks them. Owned by the font (made on first use); it keeps the bytes
  // it needs for as long as Cairo holds it.
  cairo_font_face_t* cairoFace(FontStyle style) const;

 private:
  struct Library;
  Font() = default;
  // Loads the glyph's outline into the face's slot at size26 (26.6 pixels per em) with the style synthesised;
  // false when it has no outline.
  bool loadStyledOutline(std::uint32_t glyphId, std::uint64_t size26, FontStyle style) const;
  // The colour image of a glyph at pixelSize, or an empty bitmap when the glyph has none (then it is an outline).
  GlyphBitmap colorBitmap(std::uint32_t glyphId, float pixelSize) const;
  static std::shared_ptr<Font> create(std::shared_ptr<std::vector<std::uint8_t>> bytes, std::string name,
                                      std::filesystem::path path, const std::string& label, int faceIndex);

  std::shared_ptr<Library> m_library;
  std::shared_ptr<std::vector<std::uint8_t>> m_bytes;
  FT_FaceRec_* m_face = nullptr;
  hb_font_t* m_hbFont = nullptr;
  std::string m_name;
  std::filesystem::path m_path;
  int m_faceIndex = 0;
  int m_unitsPerEm = 1000;
  bool m_color = false;
  FontMetrics m_metrics;
  // Guards the caches below and the FreeType face (which loads one glyph at a time into its slot).
  mutable std::mutex m_glyphMutex;
  mutable std::unordered_map<std::uint64_t, std::shared_ptr<const GlyphBitmap>> m_glyphs;
  // Outlines by (glyph, size and style key, radius in 1/64 pixel).
  mutable std::unordered_map<std::uint64_t, std::unordered_map<std::uint32_t, std::shared_ptr<const GlyphBitmap>>>
      m_outlines;
  mutable std::size_t m_outlineCount = 0;
  mutable std::array<cairo_font_face_t*, 4> m_cairoFaces{};
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace letrova::gfx
