/*
 * Finds each font by trying fixed install paths in order and loads the file at the first path that
 * exists. The constructor does all the work and throws at the first font it cannot find, so a
 * finished DemoFonts has its whole package list and its icon and sans fonts set. The accessors
 * then only read those members.
 */
#include "tools/demo-content/DemoFonts.h"

#include <stdexcept>
#include <system_error>

namespace letrova {
namespace {

struct Wanted {
  const char* asset;
  const char* debianPackage;
  std::vector<const char*> places;  // where Debian installs it, newest layout first
};

// The error_code form of is_regular_file makes a path that is missing or cannot be examined count
// as not found, so the search goes on. The throw is reached only when no place is left, with all
// of them listed in the message.
std::filesystem::path locate(const Wanted& wanted) {
  std::string searched;
  for (const char* place : wanted.places) {
    std::error_code error;
    if (std::filesystem::is_regular_file(place, error)) return place;
    searched += (searched.empty() ? "" : ", ") + std::string(place);
  }
  throw std::runtime_error(std::string("font ") + wanted.asset + " is not installed (looked for " + searched +
                           "; Debian package " + wanted.debianPackage + ")");
}

gfx::FontPtr load(const Wanted& wanted) { return gfx::Font::loadFile(locate(wanted)); }

}  // namespace

DemoFonts::DemoFonts() {
  // Script fonts first: they are what a name looks best in.
  const std::vector<Wanted> packages = {
      {"Lobster",
       "fonts-lobster",
       {"/usr/share/fonts/opentype/lobster/lobster.otf", "/usr/share/fonts/truetype/lobster/Lobster.ttf"}},
      {"DancingScript-Regular",
       "fonts-dancingscript",
       {"/usr/share/fonts/opentype/dancingscript/DancingScript-Regular.otf",
        "/usr/share/fonts/truetype/dancingscript/DancingScript-Regular.ttf"}},
      {"DancingScript-Bold",
       "fonts-dancingscript",
       {"/usr/share/fonts/opentype/dancingscript/DancingScript-Bold.otf",
        "/usr/share/fonts/truetype/dancingscript/DancingScript-Bold.ttf"}},
      {"DejaVuSerif-Bold", "fonts-dejavu-core", {"/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"}},
      {"DejaVuSansMono-Bold", "fonts-dejavu-core", {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"}},
  };
  // Calls locate and loadFile separately instead of load, because a Package keeps the path as well
  // as the font.
  for (const Wanted& wanted : packages) {
    const std::filesystem::path source = locate(wanted);
    m_packages.push_back({wanted.asset, source, gfx::Font::loadFile(source)});
  }
  m_icons = load({"FontAwesome",
                  "fonts-font-awesome",
                  {"/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf",
                   "/usr/share/fonts/opentype/font-awesome/FontAwesome.otf"}});
  m_sans = load({"DejaVuSans", "fonts-dejavu-core", {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}});
  m_sansBold = load({"DejaVuSans-Bold", "fonts-dejavu-core", {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}});
}

// The reference points into m_packages, so it is valid only while this DemoFonts lives.
const DemoFonts::Package& DemoFonts::package(std::string_view asset) const {
  for (const Package& p : m_packages) {
    if (p.asset == asset) return p;
  }
  throw std::out_of_range("no demo font package named " + std::string(asset));
}

}  // namespace letrova
