/*
 * Turns tagged strings into plain ones and plain ones into per-letter colour runs. To carry
 * colours over, textKeepingLetterColors collects one tint per old letter and hands the list to
 * perLetterColorTags, which writes the new string.
 */
#include "canvas/TextTags.h"

#include <stdexcept>

#include "document/ValueText.h"
#include "platform/gfx/Graphemes.h"
#include "platform/formats/RegexReplace.h"
#include "platform/gfx/RichText.h"

namespace letrova {

std::string stripHtmlTags(std::string_view text) { return regexReplaceAll(text, "<.*?>", ""); }

std::string textKeepingLetterColors(std::string_view oldText, std::string_view newText) {
  const gfx::RichText old = gfx::RichText::parse(oldText);
  // Parsing takes tags out, so an equal byte count means there were none.
  if (old.plain.size() == oldText.size() || newText.empty()) return std::string(newText);
  if (gfx::RichText::parse(newText).plain.size() != newText.size()) return std::string(newText);
  std::vector<Color> letters;
  const std::vector<std::size_t> starts = gfx::letterBoundaries(old.plain);
  // The last boundary is the end of the text, hence k + 1; tints is indexed by byte, and a
  // letter's first byte gives its colour.
  for (std::size_t k = 0; k + 1 < starts.size(); ++k) letters.push_back(old.tints[starts[k]]);
  // Tags around no letters leave nothing to repeat, and perLetterColorTags would throw.
  if (letters.empty()) return std::string(newText);
  return perLetterColorTags(newText, letters);
}

std::string colorHexText(const Color& color) { return colorText(color); }

std::string perLetterColorTags(std::string_view plain, const std::vector<Color>& colors) {
  if (colors.empty()) {
    throw std::invalid_argument("per-letter colours need at least one colour");
  }
  std::vector<std::string> hex;
  hex.reserve(colors.size());
  for (const Color& c : colors) hex.push_back(colorHexText(c));

  std::string out;
  std::size_t k = 0;
  const std::vector<std::size_t> bounds = gfx::letterBoundaries(plain);
  for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
    out += "<color=#";
    out += hex[k];
    out += '>';
    out.append(plain.substr(bounds[i], bounds[i + 1] - bounds[i]));
    out += "</color>";
    // With two colours, the letters of "abc" take entries 0, 1, 0.
    k = (k + 1 == hex.size()) ? 0 : k + 1;
  }
  return out;
}

}  // namespace letrova
