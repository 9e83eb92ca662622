/*
 * Checks names for use as relative paths, joins checked names to a folder, quotes names for
 * messages and turns a whole path into one cache file name. safeJoin relies on unsafeNameReason,
 * where an empty reason means the name passed, and on quotedName for its exception text.
 * cacheFileName refuses nothing and escapes the bytes it does not keep.
 */
#include "platform/formats/SafePath.h"

#include <cstdint>

#include <cstdio>

#include "platform/formats/FormatError.h"

namespace letrova {

std::string unsafeNameReason(std::string_view name) {
  if (name.empty()) return "it is empty";
  for (const char c : name) {
    // Where char is signed, bytes from 0x80 up would compare below 0x20, and UTF-8 names would be
    // refused as holding control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return "it contains a control character";
    if (c == '\\') return "it contains a backslash";
  }
  if (name.front() == '/') return "it is an absolute path";
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = name.find('/', start);
    const std::string_view component =
        name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // Catches "a//b" and also a trailing slash: for "a/" the last start equals the size, so substr
    // gives an empty view.
    if (component.empty()) return "it contains an empty component";
    if (component == ".") return "it contains a \".\" component";
    if (component == "..") return "it contains a \"..\" component";
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return {};
}

std::filesystem::path safeJoin(const std::filesystem::path& folder, std::string_view name) {
  const std::string reason = unsafeNameReason(name);
  if (!reason.empty()) {
    throw FormatError("file name " + quotedName(name) + " cannot be used in " + folder.string() + ": " + reason);
  }
  return folder / std::filesystem::path(name);
}

std::string quotedName(std::string_view name) {
  std::string quoted = "\"";
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

std::string cacheFileName(std::string_view relativePath) {
  constexpr std::size_t kLongest = 200;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string name;
  for (std::size_t i = 0; i < relativePath.size(); ++i) {
    const auto byte = static_cast<unsigned char>(relativePath[i]);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                       byte == '-' || byte == '_' || (byte == '.' && i > 0);
    if (plain) {
      name += static_cast<char>(byte);
    } else {
      name += '%';
      name += kHex[byte >> 4];
      name += kHex[byte & 0xF];
    }
  }
  // A lone "%" cannot clash with an escaped name, where two hex digits follow each "%".
  if (name.empty()) name = "%";
  if (name.size() <= kLongest) return name;
  // FNV-1a: the same on every run and machine, unlike std::hash.
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : relativePath) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  std::string suffix = "-";
  for (int shift = 60; shift >= 0; shift -= 4) suffix += kHex[(hash >> shift) & 0xF];
  // The suffix takes 17 bytes, so cut starts at 183. If "%2F" begins at index 182, the loop drops
  // its "%"; if it begins at 181, the step back by two leaves 181 bytes.
  std::size_t cut = kLongest - suffix.size();
  while (cut > 0 && name[cut - 1] == '%') --cut;  // never split an escape
  if (cut >= 2 && name[cut - 2] == '%') cut -= 2;
  return name.substr(0, cut) + suffix;
}

}  // namespace letrova
