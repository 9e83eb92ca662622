/*
 * Holds the demo pictures of every kind, finds one by its file name and hands out its PNG bytes,
 * which png() draws on the first request and keeps for later ones.
 */
#include "tools/demo-content/ArtLibrary.h"

#include <stdexcept>

#include "tools/demo-content/Backgrounds.h"
#include "tools/demo-content/Frames.h"
#include "tools/demo-content/Patterns.h"

namespace letrova {

ArtLibrary::ArtLibrary(const DemoFonts& fonts, std::uint64_t seed)
    : m_seed(seed),
      m_backgrounds(Backgrounds::all()),
      m_frames(Frames::all()),
      m_stickers(Stickers::all(fonts)),
      m_patterns(Patterns::all()),
      m_adCards(AdCards::forThisApp(fonts)) {}

const Artwork& ArtLibrary::find(std::string_view file) const {
  // The first match wins, so a file name must be unique across the kinds.
  for (const std::vector<Artwork>* kind : {&m_backgrounds, &m_frames, &m_patterns}) {
    for (const Artwork& art : *kind) {
      if (art.file == file) return art;
    }
  }
  for (const AdCards::Card& card : m_adCards) {
    if (card.picture.file == file) return card.picture;
  }
  for (const Stickers::Category& category : m_stickers) {
    for (const Artwork& art : category.stickers) {
      if (art.file == file) return art;
    }
  }
  throw std::out_of_range("no demo picture named " + std::string(file));
}

const Bytes& ArtLibrary::png(std::string_view file) {
  auto it = m_png.find(file);
  if (it == m_png.end()) {
    // An unknown name throws in find() before the map changes. Map entries stay put while others
    // are added, so references returned earlier remain valid.
    it = m_png.emplace(std::string(file), find(file).render(m_seed)->encodePng()).first;
  }
  return it->second;
}

}  // namespace letrova
