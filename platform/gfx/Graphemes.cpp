#include "platform/gfx/Graphemes.h"

#include "platform/formats/Utf8.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>

namespace letrova::gfx {

namespace {

// Viramas that join the consonants around them into one conjunct (the "linker" characters of the extended
// grapheme rules; Tamil's pulli stays visible and is not one).
bool isConjunctLinker(char32_t c) {
  return c == 0x094D || c == 0x09CD || c == 0x0ACD || c == 0x0B4D || c == 0x0C4D || c == 0x0D4D;
}

bool isIndicConsonant(char32_t c) {
  // The consonants of those scripts' blocks (ka to ha, and the nukta forms after the vowel signs).
  const char32_t offset = c & 0x7F;
  const char32_t block = c & ~static_cast<char32_t>(0x7F);
  if (block < 0x0900 || block > 0x0D00 || block == 0x0B80) return false;
  return (offset >= 0x15 && offset <= 0x39) || (offset >= 0x58 && offset <= 0x5F);
}

struct BreakIteratorCloser {
  void operator()(UBreakIterator* it) const { ubrk_close(it); }
};
struct TextCloser {
  void operator()(UText* t) const { utext_close(t); }
};

}  // namespace

char32_t decodeUtf8(std::string_view text, std::size_t offset, std::size_t& length) {
  length = offset < text.size() ? utf8SequenceLength(text, offset) : 0;
  if (length == 0) {
    length = 1;
    return 0xFFFD;
  }
  return utf8CodePointAt(text, offset);
}

std::vector<std::size_t> letterBoundaries(std::string_view text) {
  std::vector<std::size_t> bounds;
  bounds.reserve(text.size() + 1);
  // Plain ASCII without a carriage return (CR LF is one letter) is one letter a byte; most names and every
  // label of the screens take this way, without ICU.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\r'; })) {
    for (std::size_t i = 0; i <= text.size(); ++i) bounds.push_back(i);
    return bounds;
  }
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UText, TextCloser> utext(
      utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status));
  std::unique_ptr<UBreakIterator, BreakIteratorCloser> it(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
  if (U_SUCCESS(status)) ubrk_setUText(it.get(), utext.get(), &status);
  if (U_FAILURE(status)) {
    // No break rules (ICU's data missing): one letter a code point.
    for (std::size_t i = 0; i < text.size();) {
      bounds.push_back(i);
      std::size_t length = 1;
      decodeUtf8(text, i, length);
      i += length;
    }
    bounds.push_back(text.size());
    return bounds;
  }
  for (int32_t at = ubrk_first(it.get()); at != UBRK_DONE; at = ubrk_next(it.get())) {
    const auto offset = static_cast<std::size_t>(at);
    if (offset > 0 && offset < text.size()) {
      // A virama between two consonants joins them into one conjunct (the newer grapheme rules do so too).
      std::size_t before = offset - 1;
      while (before > 0 && (static_cast<unsigned char>(text[before]) & 0xC0) == 0x80) --before;
      std::size_t length = 1;
      const char32_t last = decodeUtf8(text, before, length);
      const char32_t next = decodeUtf8(text, offset, length);
      if (isConjunctLinker(last) && isIndicConsonant(next)) continue;
    }
    bounds.push_back(offset);
  }
  if (bounds.empty() || bounds.back() != text.size()) bounds.push_back(text.size());
  return bounds;
}

std::size_t previousLetter(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  const std::vector<std::size_t> bounds = letterBoundaries(text);
  auto it = std::lower_bound(bounds.begin(), bounds.end(), offset);
  return it == bounds.begin() ? 0 : *std::prev(it);
}

std::size_t nextLetter(std::string_view text, std::size_t offset) {
  const std::vector<std::size_t> bounds = letterBoundaries(text);
  auto it = std::upper_bound(bounds.begin(), bounds.end(), offset);
  return it == bounds.end() ? text.size() : *it;
}

}  // namespace letrova::gfx
