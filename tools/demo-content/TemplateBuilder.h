#pragma once

#include <string>
#include <utility>
#include <vector>

#include "document/ItemDatabase.h"
#include "platform/formats/Bytes.h"
#include "platform/gfx/Texture.h"
#include "tools/demo-content/ArtLibrary.h"
#include "tools/demo-content/DemoFonts.h"
#include "tools/demo-content/Templates.h"

namespace letrova {

// Turns a template design into what the content server offers for it: the creation document, the files of the
// package (the document beside every picture and font it names) and the thumbnail of the home catalog.
class TemplateBuilder {
 public:
  static constexpr int kThumbnailSize = 360;
  static constexpr const char* kDocumentName = "item_data.xml";
  // A template's font package is the font's name with this appended (its font is found in it by the font's name).
  static constexpr const char* kFontPackageSuffix = "_andri";

  TemplateBuilder(const DemoFonts& fonts, ArtLibrary& art);

  // The creation document of the design: one page, its stickers and texts in order. Font sizes are the wished
  // sizes made small enough for each text to fit its box.
  ItemDatabase document(const Templates::Design& design) const;
  // The files of the package in archive order: item_data.xml first, then every picture and font the document names.
  std::vector<std::pair<std::string, Bytes>> packageFiles(const Templates::Design& design) const;
  // A picture of the design as the editor shows it, kThumbnailSize pixels square.
  gfx::TexturePtr thumbnail(const Templates::Design& design) const;

  // The text as per-letter colours store it: each character in its own colour tag, the colours taken in turn.
  static std::string perLetterText(const std::string& plain, const std::vector<std::uint32_t>& colours);

 private:
  int fittedSize(const Templates::Text& text) const;

  const DemoFonts& m_fonts;
  ArtLibrary& m_art;
};

}  // namespace letrova
