#include "text/LetterCase.h"

#include <unicode/ucasemap.h>

#include <memory>

namespace letrova {

namespace {

struct CaseMapCloser {
  void operator()(UCaseMap* map) const { ucasemap_close(map); }
};

std::string mapCase(std::string_view text, std::string_view language, bool upper) {
  if (text.empty()) return {};
  UErrorCode status = U_ZERO_ERROR;
  const std::string locale(language);
  // No language: ICU's default locale, which it takes from the environment.
  std::unique_ptr<UCaseMap, CaseMapCloser> map(ucasemap_open(locale.empty() ? nullptr : locale.c_str(), 0, &status));
  if (U_FAILURE(status)) return std::string(text);
  auto convert = [&](char* out, int32_t capacity) {
    return upper
               ? ucasemap_utf8ToUpper(map.get(), out, capacity, text.data(), static_cast<int32_t>(text.size()), &status)
               : ucasemap_utf8ToLower(map.get(), out, capacity, text.data(), static_cast<int32_t>(text.size()),
                                      &status);
  };
  // A full mapping may grow the text (one letter to three at most), so the first try leaves room for that.
  std::string out(text.size() * 3 + 4, '\0');
  int32_t length = convert(out.data(), static_cast<int32_t>(out.size()));
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    status = U_ZERO_ERROR;
    out.assign(static_cast<std::size_t>(length), '\0');
    length = convert(out.data(), length);
  }
  if (U_FAILURE(status)) return std::string(text);
  out.resize(static_cast<std::size_t>(length));
  return out;
}

}  // namespace

std::string upperCaseText(std::string_view text, std::string_view language) { return mapCase(text, language, true); }

std::string lowerCaseText(std::string_view text, std::string_view language) { return mapCase(text, language, false); }

}  // namespace letrova
