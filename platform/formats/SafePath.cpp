/*
 * Checks relative names and joins only accepted ones to a folder. One function finds the reason
 * for refusing a name, an empty text meaning there is none, and the join turns that reason into a
 * FormatError. The message carries the name quoted, so that its control characters are not printed
 * raw.
 */
#include "platform/formats/SafePath.h"

#include <cstdio>

#include "platform/formats/FormatError.h"

namespace letrova {

std::string unsafeNameReason(std::string_view name) {
  if (name.empty()) return "it is empty";
  for (const char c : name) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and count as control
    // characters without this cast.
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
    // A doubled or trailing slash ends here: for "a/" start becomes 2, the end of the name, and
    // substr gives an empty view.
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

}  // namespace letrova
