#include "text/LetterCase.h"

#include "platform/formats/Utf8.h"

#include <locale>
#include <stdexcept>

namespace letrova {

namespace {

// The locale whose case rules apply, chosen once.
const std::locale& caseLocale() {
  static const std::locale chosen = [] {
    auto mapsBeyondAscii = [](const std::locale& l) {
      return std::use_facet<std::ctype<wchar_t>>(l).toupper(L'\u00E9') == L'\u00C9';
    };
    for (const char* name : {"", "C.UTF-8", "C.utf8"}) {
      try {
        std::locale l(name);
        if (mapsBeyondAscii(l)) return l;
      } catch (const std::runtime_error&) {
        // Not installed here: try the next one.
      }
    }
    return std::locale::classic();
  }();
  return chosen;
}

// Decodes one UTF-8 character at text[i]; returns its length, or 0 when the bytes there are not UTF-8.
std::size_t decode(std::string_view text, std::size_t i, char32_t& out) {
  const std::size_t length = utf8SequenceLength(text, i);
  if (length > 0) out = utf8CodePointAt(text, i);
  return length;
}

void encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string mapCase(std::string_view text, bool upper) {
  const auto& ctype = std::use_facet<std::ctype<wchar_t>>(caseLocale());
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = 0;
    const std::size_t length = decode(text, i, c);
    if (length == 0) {
      out += text[i++];
      continue;
    }
    const wchar_t mapped = upper ? ctype.toupper(static_cast<wchar_t>(c)) : ctype.tolower(static_cast<wchar_t>(c));
    const auto result = static_cast<char32_t>(mapped);
    // A mapping outside Unicode or into a surrogate would not encode; the character stays.
    encode(result <= 0x10FFFF && (result < 0xD800 || result > 0xDFFF) ? result : c, out);
    i += length;
  }
  return out;
}

}  // namespace

std::string upperCaseText(std::string_view text) { return mapCase(text, true); }

std::string lowerCaseText(std::string_view text) { return mapCase(text, false); }

}  // namespace letrova
