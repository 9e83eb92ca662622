#pragma once

// Letters as a reader counts them: grapheme clusters of UTF-8 text (a letter with its marks, an emoji with its
// modifiers and joiners, a flag's two regional indicators, a Devanagari or Bengali conjunct joined by its virama).
// Per-letter colours, the arched text, caret movement and deletion count these, never bytes or code points.
// Offsets are byte offsets into the UTF-8 text; bytes that are not UTF-8 are one letter each.

#include <cstddef>
#include <string_view>
#include <vector>

namespace letrova::gfx {

// The byte offsets where the letters of text start, followed by text.size() (so n letters give n + 1 offsets; an
// empty text gives {0}).
std::vector<std::size_t> letterBoundaries(std::string_view text);
// The start of the letter before offset (0 at the start), and the end of the letter that starts at or holds offset
// (text.size() at the end).
std::size_t previousLetter(std::string_view text, std::size_t offset);
std::size_t nextLetter(std::string_view text, std::size_t offset);

// Decodes the code point at text[offset]; length gets its byte count (1 for a byte that is not UTF-8, which decodes
// as U+FFFD).
char32_t decodeUtf8(std::string_view text, std::size_t offset, std::size_t& length);

}  // namespace letrova::gfx
