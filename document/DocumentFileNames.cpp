/*
 * Judges a name in a fixed order, empty, then address scheme, then unsafe path, and returns the
 * first problem as text that the reader and writer put into their errors.
 */
#include "document/DocumentFileNames.h"

#include "platform/formats/SafePath.h"

namespace letrova {

namespace {

// RFC 3986: a scheme is a letter followed by letters, digits, "+", "-" or ".", ended by ":".
bool startsWithScheme(std::string_view name) {
  const auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  const auto isSchemeChar = [&](char c) {
    return isAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  };
  if (name.empty() || !isAlpha(name.front())) return false;
  // The first character is already known to be a letter. "http:x" is accepted as a scheme at the
  // colon, while "a/b:c" stops at the slash and is not one.
  for (std::size_t i = 1; i < name.size(); ++i) {
    if (name[i] == ':') return true;
    if (!isSchemeChar(name[i])) return false;
  }
  return false;
}

}  // namespace

std::optional<std::string> fileNameProblem(std::string_view name) {
  if (name.empty()) return std::nullopt;
  if (startsWithScheme(name)) return "the file name " + quotedName(name) + " is an address, not a file name";
  const std::string reason = unsafeNameReason(name);
  if (!reason.empty()) return "the file name " + quotedName(name) + " would leave its folder: " + reason;
  return std::nullopt;
}

}  // namespace letrova
