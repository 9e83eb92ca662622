#pragma once

// Shaping one paragraph of mixed text: the Unicode bidirectional algorithm (FriBidi) gives every character its
// embedding level, the characters are split into runs of one level, one script and one font, and each run is shaped
// by HarfBuzz in its direction with the whole text as context. A letter (grapheme cluster) the text's font cannot
// show takes a fallback font (FontFallback) that shows it whole; a letter that reads as an emoji asks for a colour
// font first. Glyphs come back in logical order (the order of the text), each with its level, for lines to be broken
// first and put into visual order after (visualOrder).

#include "platform/gfx/Font.h"
#include "platform/gfx/FontFallback.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace letrova::gfx {

struct RunGlyph {
  FontPtr font;  // the font the glyph is drawn from
  std::uint32_t glyphId = 0;
  std::size_t cluster = 0;  // byte offset of its character in the text
  float xAdvance = 0.0f;    // font units of its font
  float xOffset = 0.0f;
  float yOffset = 0.0f;
  std::uint8_t level = 0;  // bidirectional embedding level: odd is right to left
};

// The glyphs of the bytes [begin, end) of text (one paragraph, no line break inside) set in font, with fallback
// fonts from fallback (none: every letter from font, missing ones as its missing-glyph box).
std::vector<RunGlyph> shapeParagraph(std::string_view text, std::size_t begin, std::size_t end, const FontPtr& font,
                                     FontFallback* fallback);

// Reorders one line's items from logical to visual order by their levels (the reordering rule of the bidirectional
// algorithm: from the highest level down to the lowest odd one, every run at that level or above is reversed).
template <typename Item, typename LevelOf>
void visualOrder(std::vector<Item>& items, LevelOf levelOf) {
  std::uint8_t highest = 0;
  std::uint8_t lowestOdd = 255;
  for (const Item& item : items) {
    const std::uint8_t level = levelOf(item);
    highest = std::max(highest, level);
    if ((level & 1) != 0) lowestOdd = std::min(lowestOdd, level);
  }
  for (int level = highest; level >= lowestOdd && level > 0; --level) {
    for (std::size_t i = 0; i < items.size();) {
      if (levelOf(items[i]) < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < items.size() && levelOf(items[j]) >= level) ++j;
      std::reverse(items.begin() + static_cast<std::ptrdiff_t>(i), items.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
}

}  // namespace letrova::gfx
