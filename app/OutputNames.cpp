/*
 * Makes file stems from picture names and keeps them distinct within a run. take() cleans the name
 * with safeStem(), then tries suffixes until the stem's hash is new. Results depend on the order
 * of calls.
 */
#include "app/OutputNames.h"

#include <functional>

#include "platform/formats/Utf8.h"

namespace letrova {

namespace {

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::uint64_t hashOf(const std::string& stem) { return std::hash<std::string>{}(stem); }

}  // namespace

std::string OutputNames::safeStem(std::string_view name, std::size_t maxBytes) {
  std::string stem;
  for (std::size_t i = 0; i < name.size();) {
    std::size_t length = utf8SequenceLength(name, i);
    if (length == 0) length = 1;  // not UTF-8: the byte is dropped
    // A stray byte of 0x80 or more is read as 0, which the control test below drops.
    const char32_t c = length == 1 && static_cast<unsigned char>(name[i]) >= 0x80 ? 0 : utf8CodePointAt(name, i);
    const std::string_view piece = name.substr(i, length);
    i += length;
    if (isControl(c)) continue;
    if (c == '.' && stem.empty()) continue;
    if (stem.size() + piece.size() > maxBytes) break;
    stem += c == '/' || c == '\\' ? std::string_view("_") : piece;
  }
  if (stem.empty()) stem = "_";
  return stem;
}

bool OutputNames::taken(const std::string& stem) const { return m_taken.count(hashOf(stem)) != 0; }

std::string OutputNames::take(std::string_view name) {
  std::string stem = safeStem(name);
  for (int n = 2; taken(stem); ++n) {
    const std::string suffix = "_" + std::to_string(n);
    // Cuts from the name again, not from the last try, so a third "Ann" becomes "Ann_3" and not
    // "Ann_2_3".
    stem = safeStem(name, kMaxBytes - suffix.size()) + suffix;
  }
  m_taken.insert(hashOf(stem));
  return stem;
}

}  // namespace letrova
