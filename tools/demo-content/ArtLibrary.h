#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/formats/Bytes.h"
#include "tools/demo-content/AdCards.h"
#include "tools/demo-content/Artwork.h"
#include "tools/demo-content/DemoFonts.h"
#include "tools/demo-content/Stickers.h"

namespace letrova {

// Every demo picture by kind, and their PNG bytes, drawn once per file name: a background written to the picture
// folder and into a template package is the same file, byte for byte.
class ArtLibrary {
 public:
  ArtLibrary(const DemoFonts& fonts, std::uint64_t seed);

  const std::vector<Artwork>& backgrounds() const { return m_backgrounds; }
  const std::vector<Artwork>& frames() const { return m_frames; }
  const std::vector<Stickers::Category>& stickerCategories() const { return m_stickers; }
  const std::vector<Artwork>& patterns() const { return m_patterns; }
  const std::vector<AdCards::Card>& adCards() const { return m_adCards; }
  std::uint64_t seed() const { return m_seed; }

  // The picture with the given file name, of any kind; throws std::out_of_range naming it when there is none.
  const Artwork& find(std::string_view file) const;
  // Its PNG bytes at full size.
  const Bytes& png(std::string_view file);

 private:
  std::uint64_t m_seed;
  std::vector<Artwork> m_backgrounds;
  std::vector<Artwork> m_frames;
  std::vector<Stickers::Category> m_stickers;
  std::vector<Artwork> m_patterns;
  std::vector<AdCards::Card> m_adCards;
  std::map<std::string, Bytes, std::less<>> m_png;
};

}  // namespace letrova
