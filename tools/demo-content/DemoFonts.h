#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Font.h"

namespace letrova {

// The installed fonts the demo content is made with: the fonts offered on the font server (each one a font package,
// the font file itself under its asset name), the icon font the icon stickers are drawn with, and the plain
// fonts of the advertisement cards. All of them come from the Debian font packages of tools/debian-packages.txt.
class DemoFonts {
 public:
  // One font package of the font catalog.
  struct Package {
    std::string asset;             // the package's file name and the font's name ("Lobster")
    std::filesystem::path source;  // the installed font file it is a copy of
    gfx::FontPtr font;
  };

  // Finds and loads every font; throws std::runtime_error naming the font, the places searched and the Debian
  // package when one is not installed.
  DemoFonts();

  // The font packages, in font catalog order.
  const std::vector<Package>& packages() const { return m_packages; }
  // The package with the given asset name; throws std::out_of_range for another name.
  const Package& package(std::string_view asset) const;

  // Font Awesome (glyphs in the private use area, U+F000 and up).
  const gfx::FontPtr& icons() const { return m_icons; }
  // DejaVu Sans and DejaVu Sans Bold.
  const gfx::FontPtr& sans() const { return m_sans; }
  const gfx::FontPtr& sansBold() const { return m_sansBold; }

 private:
  std::vector<Package> m_packages;
  gfx::FontPtr m_icons;
  gfx::FontPtr m_sans;
  gfx::FontPtr m_sansBold;
};

}  // namespace letrova
