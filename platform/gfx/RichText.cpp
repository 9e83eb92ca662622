/*
 * Separates colour tags from the text they tint. The parser walks the bytes once with a stack of
 * open colours: a recognised tag changes the stack and is skipped, while other bytes are copied
 * together with the colour on top. Appending both in step keeps plain and tints the same length.
 */
#include "platform/gfx/RichText.h"

#include <cctype>
#include <optional>

namespace letrova::gfx {

namespace {

// The prefix must be given in lower case, since just the text is folded; at must not exceed
// text.size(), or the subtraction wraps.
bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
  if (text.size() - at < prefix.size()) {
    return false;
  }
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != prefix[i]) {
      return false;
    }
  }
  return true;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// Reads "<color=#RRGGBB>" or "<color=#RRGGBBAA>" at `at`; on success gives the colour and the tag's length.
std::optional<Color> readColorTag(std::string_view text, std::size_t at, std::size_t& length) {
  constexpr std::string_view kOpen = "<color=#";
  if (!startsWithNoCase(text, at, kOpen)) {
    return std::nullopt;
  }
  std::size_t i = at + kOpen.size();
  std::size_t digits = 0;
  while (i + digits < text.size() && hexValue(text[i + digits]) >= 0) {
    ++digits;
  }
  // The whole run of hex digits was counted, so seven or nine fail here, as does text ending
  // before '>'.
  if ((digits != 6 && digits != 8) || i + digits >= text.size() || text[i + digits] != '>') {
    return std::nullopt;
  }
  auto byteAt = [&](std::size_t k) {
    return static_cast<float>(hexValue(text[i + 2 * k]) * 16 + hexValue(text[i + 2 * k + 1])) / 255.0f;
  };
  // For "<color=#FF8000>" this is 8 + 6 + 1 = 15.
  length = kOpen.size() + digits + 1;
  return Color{byteAt(0), byteAt(1), byteAt(2), digits == 8 ? byteAt(3) : 1.0f};
}

}  // namespace

RichText RichText::parse(std::string_view text) {
  constexpr std::string_view kClose = "</color>";
  RichText result;
  result.plain.reserve(text.size());
  result.tints.reserve(text.size());
  std::vector<Color> stack;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      std::size_t length = 0;
      if (auto color = readColorTag(text, i, length)) {
        stack.push_back(*color);
        i += length;
        continue;
      }
      if (!stack.empty() && startsWithNoCase(text, i, kClose)) {
        stack.pop_back();
        i += kClose.size();
        continue;
      }
    }
    // A rejected '<' is copied alone and scanning resumes at the next byte, so a valid tag right
    // after it is still found.
    result.plain.push_back(text[i]);
    result.tints.push_back(stack.empty() ? Color::white() : stack.back());
    ++i;
  }
  return result;
}

RichText RichText::plainText(std::string_view text) {
  return {std::string(text), std::vector<Color>(text.size(), Color::white())};
}

}  // namespace letrova::gfx
