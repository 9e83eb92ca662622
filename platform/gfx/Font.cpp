/*
 * Opens a font from one byte buffer that FreeType, HarfBuzz and Cairo all read in place, then
 * shapes text with it and turns its glyphs into bitmaps. The load functions all end in create,
 * which opens the FreeType face, builds the HarfBuzz font over the same bytes and reads the
 * metrics. Callers shape text in font units, then ask for each glyph at a pixel size; those
 * bitmaps are cached by glyph, size and style, and outlines also by radius. The rasteriser has a
 * single face whose size and glyph slot every load overwrites, so setting the size, loading and
 * rendering happen under m_glyphMutex. Faces are opened and closed under the library's own lock.
 */
#include "platform/gfx/Font.h"

#include "platform/formats/FileIo.h"
#include "platform/formats/IoError.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/PictureScaling.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include <cairo-ft.h>
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>

namespace letrova::gfx {

namespace {

// FreeType's own synthesis uses these amounts (FT_GlyphSlot_Embolden, FT_GlyphSlot_Oblique).
constexpr float kBoldEmFraction = 1.0f / 24.0f;
constexpr FT_Fixed kItalicShear = 0x0366A;  // tan(12 degrees) in 16.16

// Past this many cached glyph bitmaps the cache starts over; text at many sizes would otherwise grow it forever.
constexpr std::size_t kMaxCachedGlyphs = 8192;

// FT_Error_String gives null when FreeType was built without its message table, so the number is
// appended to identify the error either way.
std::string freetypeMessage(FT_Error error) {
  const char* text = FT_Error_String(error);
  return (text != nullptr ? std::string(text) : std::string("FreeType error")) + " (" + std::to_string(error) + ")";
}

}  // namespace

// The FreeType library; every font keeps it alive, so it outlives the last face whatever the order of destruction.
struct Font::Library {
  FT_Library handle = nullptr;
  // Faces are made and done under this lock: Cairo may let go of a face it was given on another thread.
  std::mutex faces;
  Library() {
    // A constructor that throws does not run the destructor, so FT_Done_FreeType is not called on
    // a library that failed to start.
    if (FT_Error err = FT_Init_FreeType(&handle); err != 0) {
      throw GfxError("cannot start FreeType: " + freetypeMessage(err));
    }
  }
  // Reached once the last holder lets go. ~Font closes its face before its members are destroyed,
  // and a Cairo hold does the same before it is deleted, so no face of theirs is left open here.
  ~Library() { FT_Done_FreeType(handle); }
  // The library for the calling thread, made when no font holds one. Only a weak pointer is kept,
  // so the library goes with its last font and the next font loaded on that thread starts a new
  // one.
  static std::shared_ptr<Library> shared() {
    // One per thread: FreeType's library is not to be used by two threads at once.
    thread_local std::weak_ptr<Library> current;
    auto library = current.lock();
    if (!library) {
      library = std::make_shared<Library>();
      current = library;
    }
    return library;
  }
};

namespace {

// Turns a failed read into a GfxError naming the full path. Other exceptions pass through
// unchanged.
std::shared_ptr<std::vector<std::uint8_t>> fontFileBytes(const std::filesystem::path& path) {
  try {
    return std::make_shared<std::vector<std::uint8_t>>(readWholeFile(path));
  } catch (const IoError& error) {
    throw GfxError("font '" + path.string() + "': " + error.what());
  }
}

}  // namespace

std::shared_ptr<Font> Font::loadFile(const std::filesystem::path& path, int faceIndex) {
  return create(fontFileBytes(path), path.filename().string(), path, path.string(), faceIndex);
}

// Like loadFile, but the caller picks the name, and the first face of a collection is used.
std::shared_ptr<Font> Font::loadFileNamed(const std::filesystem::path& path, std::string name) {
  return create(fontFileBytes(path), std::move(name), path, path.string(), 0);
}

std::shared_ptr<Font> Font::loadMemory(std::vector<std::uint8_t> bytes, std::string name) {
  auto shared = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
  // create takes the name by move and the label by reference, so the label needs a string of its
  // own to still be readable in error messages.
  std::string label = name;
  return create(std::move(shared), std::move(name), {}, label, 0);
}

std::shared_ptr<Font> Font::create(std::shared_ptr<std::vector<std::uint8_t>> bytes, std::string name,
                                   std::filesystem::path path, const std::string& label, int faceIndex) {
  // Owned from the start, so that a throw further down runs ~Font, which releases whatever had
  // been opened by then.
  std::shared_ptr<Font> font(new Font());
  font->m_library = Library::shared();
  font->m_bytes = std::move(bytes);
  font->m_name = std::move(name);
  font->m_path = std::move(path);
  // A negative index would make FreeType merely probe the file instead of opening a face, so it
  // counts as 0.
  font->m_faceIndex = std::max(faceIndex, 0);
  if (font->m_bytes->empty()) {
    throw GfxError("font '" + label + "': the file is empty");
  }
  FT_Face face = nullptr;
  std::unique_lock<std::mutex> faces(font->m_library->faces);
  // FreeType does not copy the bytes; it reads from this buffer until the face is closed. m_bytes
  // must therefore stay unchanged and outlive the face.
  if (FT_Error err = FT_New_Memory_Face(font->m_library->handle, font->m_bytes->data(),
                                        static_cast<FT_Long>(font->m_bytes->size()), font->m_faceIndex, &face);
      err != 0) {
    throw GfxError("font '" + label + "': not a usable TrueType or OpenType font: " + freetypeMessage(err));
  }
  faces.unlock();
  // Stored before the check below can throw, so that ~Font closes the face.
  font->m_face = face;
  font->m_color = FT_HAS_COLOR(face);
  // A colour bitmap font (emoji in CBDT strikes) has no outlines; its strikes are scaled instead.
  if (!FT_IS_SCALABLE(face) && !(font->m_color && FT_HAS_FIXED_SIZES(face))) {
    throw GfxError("font '" + label + "': the font has no scalable outlines");
  }
  // Can be 0 for a font that has only bitmaps; at least 1 keeps the HarfBuzz scale and the bold
  // width from becoming zero.
  font->m_unitsPerEm = std::max<int>(face->units_per_EM, 1);

  // With no destroy callback the blob only points into m_bytes, so the HarfBuzz font must be
  // destroyed before the bytes are released.
  hb_blob_t* blob =
      hb_blob_create(reinterpret_cast<const char*>(font->m_bytes->data()), static_cast<unsigned>(font->m_bytes->size()),
                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(font->m_faceIndex));
  // The face holds its own reference to the blob, and the font below its own to the face, so these
  // destroy calls only give up ours. In the end m_hbFont alone keeps both alive.
  hb_blob_destroy(blob);
  font->m_hbFont = hb_font_create(hbFace);
  hb_face_destroy(hbFace);
  // Shaping in font units keeps positions independent of the size the glyphs are drawn at.
  hb_font_set_scale(font->m_hbFont, font->m_unitsPerEm, font->m_unitsPerEm);

  hb_font_extents_t extents{};
  hb_font_get_h_extents(font->m_hbFont, &extents);
  font->m_metrics.ascender = static_cast<float>(extents.ascender);
  font->m_metrics.descender = static_cast<float>(extents.descender);
  font->m_metrics.lineGap = static_cast<float>(extents.line_gap);
  // The descender is normally negative (below the baseline), so an ascender that is not above it
  // means a line without height. Equal values, such as two zeros, count as broken too.
  if (font->m_metrics.ascender <= font->m_metrics.descender) {
    // A broken metrics table: fall back to FreeType's reading of the face.
    font->m_metrics.ascender = static_cast<float>(face->ascender);
    font->m_metrics.descender = static_cast<float>(face->descender);
    // FreeType's height is the distance between baselines, so the gap is what the ascender and
    // descender leave of it: height 1200, ascender 900 and descender -200 give 100. A negative
    // result becomes 0.
    font->m_metrics.lineGap = static_cast<float>(std::max(0, face->height - face->ascender + face->descender));
  }
  return font;
}

// Destroying a Cairo face here drops only this font's reference; Cairo may keep the face longer,
// with the library and bytes held by its CairoFaceHold. The HarfBuzz font and the FreeType face
// both read m_bytes, so they go in this body, before the members are destroyed.
Font::~Font() {
  for (cairo_font_face_t* face : m_cairoFaces) {
    if (face != nullptr) cairo_font_face_destroy(face);
  }
  if (m_hbFont != nullptr) {
    hb_font_destroy(m_hbFont);
  }
  if (m_face != nullptr) {
    // A Cairo face over the same library may be closing on another thread at this moment.
    const std::lock_guard<std::mutex> faces(m_library->faces);
    FT_Done_Face(m_face);
  }
}

namespace {

// What a Cairo font face made from a font keeps alive until Cairo lets it go (its caches may outlive the font).
struct CairoFaceHold {
  // Held as void, yet the shared pointer still runs the library's real destructor.
  std::shared_ptr<void> library;
  // Points into the library above, so it is valid only as long as that pointer is held.
  std::mutex* faces;
  std::shared_ptr<std::vector<std::uint8_t>> bytes;
  FT_Face face = nullptr;
};

// Cairo tells user data apart by the address of the key; its content does not matter.
const cairo_user_data_key_t kCairoFaceHoldKey{};

}  // namespace

// The Cairo face for a style, made on first use and kept in one of four slots: bit 0 of the style
// is bold, bit 1 italic. The font owns the returned reference, so a caller that needs it beyond
// the font's life must take its own.
cairo_font_face_t* Font::cairoFace(FontStyle style) const {
  const auto index = static_cast<std::size_t>(style) & 3u;
  if (m_cairoFaces[index] != nullptr) return m_cairoFaces[index];
  // A face of its own over the same bytes: Cairo locks and sizes it as it likes, apart from the rasteriser's.
  auto* hold = new CairoFaceHold{m_library, &m_library->faces, m_bytes, nullptr};
  std::unique_lock<std::mutex> faces(m_library->faces);
  if (FT_New_Memory_Face(m_library->handle, m_bytes->data(), static_cast<FT_Long>(m_bytes->size()), m_faceIndex, &hold->face) !=
      0) {
    faces.unlock();
    // Nothing was opened, so there is no face to close and only the hold is freed.
    delete hold;
    throw GfxError("font '" + m_name + "': cannot open it for vector drawing");
  }
  faces.unlock();
  cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(hold->face, 0);
  // Cairo does not take ownership of the FreeType face. Attaching the hold as user data makes
  // Cairo call this function when the last reference to its font face goes, which may be after
  // this font is gone.
  cairo_font_face_set_user_data(face, &kCairoFaceHoldKey, hold, [](void* data) {
    auto* held = static_cast<CairoFaceHold*>(data);
    {
      // The inner scope ends the lock before the hold is deleted: that may release the last
      // reference to the library, and the mutex lives inside it.
      const std::lock_guard<std::mutex> hold(*held->faces);
      FT_Done_Face(held->face);
    }
    delete held;
  });
  // Only what the face lacks is synthesised: bold italic asked of a face that is already bold adds
  // just the slant.
  unsigned synthesize = 0;
  if ((index & 1u) != 0 && !faceIsBold()) synthesize |= CAIRO_FT_SYNTHESIZE_BOLD;
  if ((index & 2u) != 0 && !faceIsItalic()) synthesize |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
  if (synthesize != 0) cairo_ft_font_face_set_synthesize(face, synthesize);
  m_cairoFaces[index] = face;
  return face;
}

std::string Font::familyName() const {
  return m_face->family_name != nullptr ? std::string(m_face->family_name) : m_name;
}

// Glyph 0 is the missing-character box, so a character mapped to it counts as absent.
bool Font::hasGlyph(char32_t codePoint) const {
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(m_hbFont, codePoint, &glyph) != 0 && glyph != 0;
}

bool Font::hasCharacters() const {
  if (m_face->num_glyphs < 2) return false;  // glyph 0 is the missing-character box
  FT_UInt glyph = 0;
  // Sets glyph to 0 when the character map is empty, which is how a font that maps no characters
  // is told apart.
  FT_Get_First_Char(m_face, &glyph);
  return glyph != 0;
}

bool Font::faceIsBold() const { return (m_face->style_flags & FT_STYLE_FLAG_BOLD) != 0; }

bool Font::faceIsItalic() const { return (m_face->style_flags & FT_STYLE_FLAG_ITALIC) != 0; }

// The width in font units that bold adds to a glyph, from the same fraction that loadStyledOutline
// thickens by: 2048 units per em give about 85.
float Font::boldExtraAdvance(FontStyle style) const {
  return isBold(style) ? static_cast<float>(m_unitsPerEm) * kBoldEmFraction : 0.0f;
}

// Shapes the bytes from begin up to end of utf8. Advances and offsets come back in font units, to
// be scaled by pixel size over units per em.
std::vector<ShapedGlyph> Font::shape(std::string_view utf8, std::size_t begin, std::size_t end,
                                     const ShapeRun& run) const {
  std::vector<ShapedGlyph> glyphs;
  if (end <= begin) {
    return glyphs;
  }
  hb_buffer_t* buffer = hb_buffer_create();
  // The whole text is passed with the range marked in it, so that HarfBuzz sees the letters on
  // either side, which matters for joining scripts. Clusters are byte offsets into all of utf8,
  // not from begin.
  hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), static_cast<unsigned>(begin),
                     static_cast<int>(end - begin));
  // Script 0 means the caller has not determined the run's properties; direction and language are
  // then left to the guess below as well.
  if (run.script != 0) {
    hb_buffer_set_direction(buffer, run.rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, static_cast<hb_script_t>(run.script));
    if (!run.language.empty()) {
      hb_buffer_set_language(buffer,
                             hb_language_from_string(run.language.data(), static_cast<int>(run.language.size())));
    }
  }
  // Fills in only the properties still unset, so the ones given above stay.
  hb_buffer_guess_segment_properties(buffer);
  // No discretionary ligatures: Latin letters keep a glyph each, for per-letter colours and the arched text.
  static const std::array<hb_feature_t, 3> features = [] {
    std::array<hb_feature_t, 3> f{};
    hb_feature_from_string("liga=0", -1, &f[0]);
    hb_feature_from_string("clig=0", -1, &f[1]);
    hb_feature_from_string("dlig=0", -1, &f[2]);
    return f;
  }();
  hb_shape(m_hbFont, buffer, features.data(), static_cast<unsigned>(features.size()));
  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  glyphs.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    // After shaping, codepoint holds a glyph index rather than a character. A right-to-left run
    // comes out in visual order, left to right, so its clusters descend.
    glyphs.push_back({infos[i].codepoint, infos[i].cluster, static_cast<float>(positions[i].x_advance),
                      static_cast<float>(positions[i].x_offset), static_cast<float>(positions[i].y_offset)});
  }
  // The infos and positions belong to the buffer, so they are copied out before it goes.
  hb_buffer_destroy(buffer);
  return glyphs;
}

namespace {

// Packs the glyph into bits 0 to 31, the style into 32 and 33 and the size above them. Style must
// stay within 0 to 3 or it would spill into the size; the largest size, 1 << 24, ends at bit 58
// and so fits.
std::uint64_t glyphKey(std::uint32_t glyphId, std::uint64_t size26, FontStyle style) {
  return (size26 << 34) | (static_cast<std::uint64_t>(style) << 32) | glyphId;
}

// The size in 1/64 pixel, used both for FreeType and as cache key: 12.5 pixels give 800. Sizes
// that round to the same value share a bitmap, and anything tiny or negative becomes 1, since
// FreeType would take 0 as unspecified.
std::uint64_t size26Of(float pixelSize) {
  return static_cast<std::uint64_t>(std::clamp(std::lround(pixelSize * 64.0f), 1l, 1l << 24));
}

// Copies FreeType's coverage rows into a bitmap placed at (left, top).
void copyCoverage(const FT_Bitmap& ft, int left, int top, GlyphBitmap& bitmap) {
  // Expects one byte per pixel. Here top is the height of the first row above the baseline, with y
  // up, while the rows themselves run downwards.
  bitmap.width = static_cast<int>(ft.width);
  bitmap.height = static_cast<int>(ft.rows);
  bitmap.left = left;
  bitmap.top = top;
  bitmap.alpha.resize(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height));
  for (int row = 0; row < bitmap.height; ++row) {
    // FreeType's rows lie pitch bytes apart and may be padded; the copy is packed to the width.
    const unsigned char* src = ft.buffer + static_cast<std::ptrdiff_t>(row) * ft.pitch;
    std::memcpy(bitmap.alpha.data() + static_cast<std::size_t>(row) * bitmap.width, src,
                static_cast<std::size_t>(bitmap.width));
  }
}

// Renders an outline glyph (consumed) into coverage; an empty bitmap when FreeType refuses.
GlyphBitmap renderGlyph(FT_Glyph glyph) {
  GlyphBitmap bitmap;
  // On success the outline is freed and glyph points to the new bitmap glyph; on failure it still
  // points to the outline. Either way the one FT_Done_Glyph below frees what is left.
  if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
    const auto* rendered = reinterpret_cast<FT_BitmapGlyph>(glyph);
    copyCoverage(rendered->bitmap, rendered->left, rendered->top, bitmap);
  }
  FT_Done_Glyph(glyph);
  return bitmap;
}

// The larger coverage of two bitmaps at every pixel, over the box that holds both.
GlyphBitmap unionOf(const GlyphBitmap& a, const GlyphBitmap& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  GlyphBitmap out;
  out.left = std::min(a.left, b.left);
  // As top counts upwards, the box takes the larger top, and a bottom edge is top minus height.
  // Tops 10 and 8 with heights 12 and 11 reach down to -2 and -3, so the box has top 10 and height
  // 13, and the second bitmap starts at row 2.
  out.top = std::max(a.top, b.top);
  out.width = std::max(a.left + a.width, b.left + b.width) - out.left;
  out.height = out.top - std::min(a.top - a.height, b.top - b.height);
  out.alpha.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
  // The box holds both parts entirely, so the shifted rows and columns need no bounds check.
  for (const GlyphBitmap* part : {&a, &b}) {
    const int dx = part->left - out.left;
    const int dy = out.top - part->top;
    for (int row = 0; row < part->height; ++row) {
      const std::uint8_t* src = part->alpha.data() + static_cast<std::size_t>(row) * part->width;
      std::uint8_t* dst = out.alpha.data() + static_cast<std::size_t>(row + dy) * out.width + dx;
      for (int col = 0; col < part->width; ++col) dst[col] = std::max(dst[col], src[col]);
    }
  }
  return out;
}

// The coverage of a glyph grown by radius pixels on every side (the largest coverage within a disc), placed like it.
GlyphBitmap dilated(const GlyphBitmap& glyph, float radius) {
  const int r = std::max(0, static_cast<int>(std::ceil(radius)));
  GlyphBitmap out;
  out.width = glyph.width + 2 * r;
  out.height = glyph.height + 2 * r;
  out.left = glyph.left - r;
  out.top = glyph.top + r;
  out.alpha.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
  std::vector<std::pair<int, int>> disc;
  for (int dy = -r; dy <= r; ++dy) {
    for (int dx = -r; dx <= r; ++dx) {
      // The extra half keeps small discs from looking pinched: radius 1.5 takes offsets up to a
      // squared distance of 2.75, which includes the diagonal neighbour (2) but not two pixels
      // straight across (4). At radius 0 only the pixel itself is left.
      if (static_cast<float>(dx * dx + dy * dy) <= radius * radius + 0.5f) disc.emplace_back(dx, dy);
    }
  }
  // Each covered pixel is spread over the disc around it. The margin of r on every side keeps all
  // the targets inside the output.
  for (int y = 0; y < glyph.height; ++y) {
    for (int x = 0; x < glyph.width; ++x) {
      const std::uint8_t a = glyph.alpha[static_cast<std::size_t>(y) * glyph.width + x];
      if (a == 0) continue;
      for (const auto& [dx, dy] : disc) {
        std::uint8_t& o = out.alpha[static_cast<std::size_t>(y + r + dy) * out.width + (x + r + dx)];
        o = std::max(o, a);
      }
    }
  }
  return out;
}

}  // namespace

// Leaves the styled outline in the face's glyph slot, where it lasts until the next load, so the
// caller must hold m_glyphMutex until it has rendered or copied it. At 72 dpi a point is a pixel,
// so size26 is the pixel size in 1/64. False when the glyph cannot be loaded or is not an outline.
bool Font::loadStyledOutline(std::uint32_t glyphId, std::uint64_t size26, FontStyle style) const {
  FT_Face face = m_face;
  // Unhinted outlines scale linearly, so that the bitmap matches the shaping in font units at any size.
  if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size26), 72, 72) != 0 ||
      FT_Load_Glyph(face, glyphId, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
    return false;
  }
  FT_Outline* outline = &face->glyph->outline;
  if (isBold(style)) {
    // In 1/64 pixel like the outline: at 24 pixels, 1536 / 24 = 64, one pixel thicker.
    FT_Outline_Embolden(outline, static_cast<FT_Pos>(static_cast<float>(size26) * kBoldEmFraction));
  }
  if (isItalic(style)) {
    // Moves x by about 0.21 of y: a point 100 above the baseline goes 21 to the right, one below
    // it goes left, and the baseline stays put.
    FT_Matrix shear{0x10000, kItalicShear, 0, 0x10000};
    FT_Outline_Transform(outline, &shear);
  }
  return true;
}

namespace {

// Scales a premultiplied ARGB image by factor: down by area averaging (RowDownscaler, on straight alpha), up
// bilinearly.
std::vector<std::uint32_t> scaleArgb(const std::vector<std::uint32_t>& pixels, int width, int height, int newWidth,
                                     int newHeight) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight));
  // Averaging is used only if neither side grows; a mix of growing and shrinking goes to the
  // bilinear path.
  if (newWidth <= width && newHeight <= height) {
    RowDownscaler scaler({width, height}, {newWidth, newHeight});
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
        const std::uint32_t a = p >> 24;
        std::uint8_t* o = &row[static_cast<std::size_t>(x) * 4];
        for (int c = 0; c < 3; ++c) {
          const std::uint32_t v = (p >> (16 - 8 * c)) & 0xFF;
          // Undoes the premultiplication with rounding: value 64 at alpha 128 gives 16384 / 128 =
          // 128. Alpha 0 would divide by zero, and the limit catches a colour larger than its
          // alpha.
          o[c] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (v * 255 + a / 2) / a));
        }
        o[3] = static_cast<std::uint8_t>(a);
      }
      scaler.addRow(row.data());
    }
    const std::vector<std::uint8_t> rgba = scaler.finish();
    for (std::size_t i = 0; i < out.size(); ++i) {
      const std::uint8_t* q = &rgba[i * 4];
      const std::uint32_t a = q[3];
      // Back to premultiplied, as Cairo expects: 128 at alpha 128 gives 64 again.
      auto pre = [a](std::uint32_t v) { return (v * a + 127) / 255; };
      out[i] = (a << 24) | (pre(q[0]) << 16) | (pre(q[1]) << 8) | pre(q[2]);
    }
    return out;
  }
  const float sx = static_cast<float>(width) / static_cast<float>(newWidth);
  const float sy = static_cast<float>(height) / static_cast<float>(newHeight);
  // Coordinates outside the picture read the nearest edge pixel.
  auto at = [&](int x, int y) {
    return pixels[static_cast<std::size_t>(std::clamp(y, 0, height - 1)) * width + std::clamp(x, 0, width - 1)];
  };
  for (int y = 0; y < newHeight; ++y) {
    // Lines up pixel centres. At double height sy is 0.5, so row 0 falls at -0.25: y0 is -1 and wy
    // 0.75, and as both rows read row 0, the edge keeps its colour. Truncating instead of flooring
    // would give a negative weight here.
    const float fy = (static_cast<float>(y) + 0.5f) * sy - 0.5f;
    const int y0 = static_cast<int>(std::floor(fy));
    const float wy = fy - static_cast<float>(y0);
    for (int x = 0; x < newWidth; ++x) {
      const float fx = (static_cast<float>(x) + 0.5f) * sx - 0.5f;
      const int x0 = static_cast<int>(std::floor(fx));
      const float wx = fx - static_cast<float>(x0);
      const std::uint32_t p00 = at(x0, y0), p10 = at(x0 + 1, y0), p01 = at(x0, y0 + 1), p11 = at(x0 + 1, y0 + 1);
      std::uint32_t result = 0;
      // The four channels are blended alike. As they are premultiplied, transparent neighbours
      // bring in no colour of their own.
      for (int shift = 0; shift < 32; shift += 8) {
        auto c = [shift](std::uint32_t p) { return static_cast<float>((p >> shift) & 0xFF); };
        const float top = c(p00) + (c(p10) - c(p00)) * wx;
        const float bottom = c(p01) + (c(p11) - c(p01)) * wx;
        const auto v = static_cast<std::uint32_t>(std::clamp(std::lround(top + (bottom - top) * wy), 0l, 255l));
        result |= v << shift;
      }
      out[static_cast<std::size_t>(y) * newWidth + x] = result;
    }
  }
  return out;
}

}  // namespace

// The glyph's colour picture at this size, or an empty bitmap when it has none, which sends
// glyphBitmap on to the plain outline. Takes no style, so bold and italic do not change colour
// glyphs. It changes the face's size and slot, so m_glyphMutex must be held.
GlyphBitmap Font::colorBitmap(std::uint32_t glyphId, float pixelSize) const {
  GlyphBitmap bitmap;
  FT_Face face = m_face;
  float scale = 1.0f;
  if (FT_IS_SCALABLE(face)) {
    // COLR layers: FreeType blends them into a colour bitmap when the glyph is rendered.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size26Of(pixelSize)), 72, 72) != 0 ||
        FT_Load_Glyph(face, glyphId, FT_LOAD_COLOR | FT_LOAD_NO_HINTING) != 0) {
      return bitmap;
    }
    if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
      return bitmap;
    }
  } else {
    // Bitmap strikes: the smallest at least as large as wanted (sharpest after scaling down), else the largest.
    int best = 0;
    // With strikes of 32, 64 and 109, size 48 takes 64, and size 200, which none reaches, takes
    // 109. y_ppem is in 1/64 pixel.
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
      const float ppem = static_cast<float>(face->available_sizes[i].y_ppem) / 64.0f;
      const float bestPpem = static_cast<float>(face->available_sizes[best].y_ppem) / 64.0f;
      const bool fits = ppem >= pixelSize;
      const bool bestFits = bestPpem >= pixelSize;
      if ((fits && (!bestFits || ppem < bestPpem)) || (!fits && !bestFits && ppem > bestPpem)) best = i;
    }
    if (FT_Select_Size(face, best) != 0 || FT_Load_Glyph(face, glyphId, FT_LOAD_COLOR) != 0) {
      return bitmap;
    }
    // Size 48 from the 64 strike gives 0.75. The lower limit guards against a strike that states
    // no size.
    scale = pixelSize / std::max(static_cast<float>(face->available_sizes[best].y_ppem) / 64.0f, 1.0f);
  }
  const FT_Bitmap& ft = face->glyph->bitmap;
  // A glyph without colour layers renders to grey coverage even in a colour font, and is turned
  // away here.
  if (ft.pixel_mode != FT_PIXEL_MODE_BGRA || ft.width == 0 || ft.rows == 0) {
    return bitmap;
  }
  const int width = static_cast<int>(ft.width);
  const int height = static_cast<int>(ft.rows);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int row = 0; row < height; ++row) {
    // FreeType's BGRA is premultiplied, byte order B, G, R, A: Cairo's ARGB32 on a little-endian machine.
    for (int col = 0; col < width; ++col) {
      const unsigned char* p = ft.buffer + static_cast<std::ptrdiff_t>(row) * ft.pitch + col * 4;
      pixels[static_cast<std::size_t>(row) * width + col] = (static_cast<std::uint32_t>(p[3]) << 24) |
                                                            (static_cast<std::uint32_t>(p[2]) << 16) |
                                                            (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
    }
  }
  bitmap.left = face->glyph->bitmap_left;
  bitmap.top = face->glyph->bitmap_top;
  bitmap.width = width;
  bitmap.height = height;
  // The bearings scale with the picture, so that it keeps its place on the baseline, and each side
  // stays at least one pixel. Glyphs from a scalable face have scale 1 and skip this.
  if (std::abs(scale - 1.0f) > 1e-3f) {
    bitmap.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    bitmap.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    bitmap.left = static_cast<int>(std::lround(static_cast<float>(bitmap.left) * scale));
    bitmap.top = static_cast<int>(std::lround(static_cast<float>(bitmap.top) * scale));
    pixels = scaleArgb(pixels, width, height, bitmap.width, bitmap.height);
  }
  bitmap.color = std::move(pixels);
  // The coverage is kept beside the colours, so that code reading only alpha, such as dilated,
  // works on colour glyphs too.
  bitmap.alpha.resize(bitmap.color.size());
  for (std::size_t i = 0; i < bitmap.color.size(); ++i) bitmap.alpha[i] = static_cast<std::uint8_t>(bitmap.color[i] >> 24);
  return bitmap;
}

// The lock is held from lookup to insertion because rendering uses the one shared glyph slot.
std::shared_ptr<const GlyphBitmap> Font::glyphBitmap(std::uint32_t glyphId, float pixelSize, FontStyle style) const {
  const std::uint64_t size26 = size26Of(pixelSize);
  const std::uint64_t key = glyphKey(glyphId, size26, style);
  std::lock_guard lock(m_glyphMutex);
  if (auto it = m_glyphs.find(key); it != m_glyphs.end()) {
    return it->second;
  }
  // Bitmaps already handed out survive the clearing, as their holders share ownership.
  if (m_glyphs.size() >= kMaxCachedGlyphs) {
    m_glyphs.clear();
  }

  auto bitmap = std::make_shared<GlyphBitmap>();
  if (m_color) {
    *bitmap = colorBitmap(glyphId, pixelSize);
  }
  // Reached for fonts without colour and for the glyphs of a colour font that have no colour
  // picture.
  if (bitmap->empty() && loadStyledOutline(glyphId, size26, style) &&
      FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
    copyCoverage(m_face->glyph->bitmap, m_face->glyph->bitmap_left, m_face->glyph->bitmap_top, *bitmap);
  }
  // A glyph that fails to load is kept as an empty bitmap: it shows nothing, like a space.
  m_glyphs.emplace(key, bitmap);
  return bitmap;
}

std::shared_ptr<const GlyphBitmap> Font::outlineBitmap(std::uint32_t glyphId, float pixelSize, FontStyle style,
                                                       float radiusPixels) const {
  const std::uint64_t size26 = size26Of(pixelSize);
  // In 1/64 pixel, as part of the cache key: 1.5 pixels give 96. A negative radius counts as 0.
  const auto radius26 = static_cast<std::uint32_t>(std::clamp(std::lround(radiusPixels * 64.0f), 0l, 1l << 20));
  const std::uint64_t key = glyphKey(glyphId, size26, style);
  if (m_color) {
    // A colour glyph has no contours to stroke (or its layers' would cross): its shape is grown instead.
    const auto glyph = glyphBitmap(glyphId, pixelSize, style);
    if (glyph->isColor()) {
      // Taken only now, since the glyphBitmap call above locks the same mutex.
      std::lock_guard lock(m_glyphMutex);
      auto& bySize = m_outlines[key];
      if (auto it = bySize.find(radius26); it != bySize.end()) return it->second;
      auto grown = std::make_shared<GlyphBitmap>(dilated(*glyph, radiusPixels));
      bySize.emplace(radius26, grown);
      ++m_outlineCount;
      return grown;
    }
  }
  // Also reached by a colour font's glyph that has no colours; the lock taken inside that branch
  // is released by now.
  std::lock_guard lock(m_glyphMutex);
  if (auto found = m_outlines.find(key); found != m_outlines.end()) {
    if (auto it = found->second.find(radius26); it != found->second.end()) {
      return it->second;
    }
  }
  // m_outlines has one entry per glyph, size and style, each with several radii, so the bitmaps
  // are counted separately and the count is reset with the map.
  if (m_outlineCount >= kMaxCachedGlyphs) {
    m_outlines.clear();
    m_outlineCount = 0;
  }
  // Looked up after the clearing above, which would leave an earlier reference dangling.
  auto& bySize = m_outlines[key];

  auto bitmap = std::make_shared<GlyphBitmap>();
  FT_Glyph fill = nullptr;
  // FT_Get_Glyph copies the outline out of the slot, so fill is ours to free; renderGlyph does
  // that below.
  if (loadStyledOutline(glyphId, size26, style) && FT_Get_Glyph(m_face->glyph, &fill) == 0) {
    FT_Glyph stroke = nullptr;
    FT_Stroker stroker = nullptr;
    // The stroke runs along both sides of every contour; with the filled glyph under it, the union is the glyph
    // grown by the radius, whatever the contours' direction or overlaps.
    if (radius26 > 0 && FT_Glyph_Copy(fill, &stroke) == 0 && FT_Stroker_New(m_library->handle, &stroker) == 0) {
      // The radius is in the units of the scaled outline, 1/64 pixel, so radius26 fits without
      // conversion.
      FT_Stroker_Set(stroker, static_cast<FT_Fixed>(radius26), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
      // The last argument has FreeType free the source and put the stroked glyph in its place on
      // success.
      if (FT_Glyph_Stroke(&stroke, stroker, 1) != 0) {
        FT_Done_Glyph(stroke);  // a failed stroke leaves its source as it was
        stroke = nullptr;
      }
      FT_Stroker_Done(stroker);
    }
    // renderGlyph frees the glyph it is given, so neither fill nor stroke may be used after this.
    // If one of them fails to render, its bitmap is empty and the union is just the other.
    const GlyphBitmap filled = renderGlyph(fill);
    *bitmap = stroke != nullptr ? unionOf(filled, renderGlyph(stroke)) : filled;
  }
  // A glyph that could not be loaded is stored empty too, so it is not tried again on every call.
  bySize.emplace(radius26, bitmap);
  ++m_outlineCount;
  return bitmap;
}

}  // namespace letrova::gfx
