#include "canvas/TextTags.h"

#include <stdexcept>

#include "document/ValueText.h"
#include "platform/formats/RegexReplace.h"
#include "platform/gfx/RichText.h"

namespace letrova {

namespace {

// The length in bytes of the UTF-8 sequence that starts with lead; 1 for a stray continuation or invalid byte, so
// that malformed text still advances one byte at a time.
std::size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

}  // namespace

std::string stripHtmlTags(std::string_view text) { return regexReplaceAll(text, "<.*?>", ""); }

std::string textKeepingLetterColors(std::string_view oldText, std::string_view newText) {
  const gfx::RichText old = gfx::RichText::parse(oldText);
  if (old.plain.size() == oldText.size() || newText.empty()) return std::string(newText);
  if (gfx::RichText::parse(newText).plain.size() != newText.size()) return std::string(newText);
  std::vector<Color> letters;
  for (std::size_t i = 0; i < old.plain.size(); i += sequenceLength(static_cast<unsigned char>(old.plain[i])))
    letters.push_back(old.tints[i]);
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
  for (std::size_t i = 0; i < plain.size();) {
    std::size_t length = sequenceLength(static_cast<unsigned char>(plain[i]));
    if (i + length > plain.size()) length = plain.size() - i;
    out += "<color=#";
    out += hex[k];
    out += '>';
    out.append(plain.substr(i, length));
    out += "</color>";
    i += length;
    k = (k + 1 == hex.size()) ? 0 : k + 1;
  }
  return out;
}

}  // namespace letrova
