#pragma once

// The colour tags of text layers: stripping every tag from a string, and writing a string as per-letter colour runs
// ("<color=#RRGGBBAA>A</color>" for each letter). Text is UTF-8.

#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry/Color.h"

namespace letrova {

// text with every match of "<.*?>" removed: a "<", the shortest run of characters other than a line feed, a ">".
// A "<" without a later ">" on its line stays.
std::string stripHtmlTags(std::string_view text);

// One run "<color=#" + RRGGBBAA + ">" + letter + "</color>" per letter of plain (a grapheme cluster: a letter with
// its marks, an emoji with its modifiers, a conjunct; spaces and line breaks included), the colours taken from colors in turn and repeated from the first. Throws
// std::invalid_argument when colors is empty.
std::string perLetterColorTags(std::string_view plain, const std::vector<Color>& colors);

// newText with the letters' own colours of oldText (the colour each letter of it is drawn in, white where no tag
// colours it) laid on its letters in order, repeated from the first when newText is longer. newText as it stands
// when oldText has no colour tags, or when newText has tags of its own.
std::string textKeepingLetterColors(std::string_view oldText, std::string_view newText);

// A colour as eight upper-case hex digits RRGGBBAA (each channel x 255, rounded half to even, clamped).
std::string colorHexText(const Color& color);

}  // namespace letrova
