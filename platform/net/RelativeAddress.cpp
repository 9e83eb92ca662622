/*
 * Checks names that come from outside and appends them to a base address. The join runs the check
 * first and throws on a reason, so a rejected name never becomes an address. The check judges the
 * path twice, as written and with its percent escapes decoded once, while the joined address keeps
 * the name undecoded.
 */
#include "platform/net/RelativeAddress.h"

#include <stdexcept>

#include "platform/formats/SafePath.h"

namespace letrova {

namespace {

// Returns -1 for a character that is no hex digit, since 0 is a valid digit value; callers test
// for >= 0.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path part of name: up to the first "?" or "#".
std::string_view pathPart(std::string_view name) { return name.substr(0, name.find_first_of("?#")); }

// Turns "%2e" into "." (2 * 16 + 14 = 46). An incomplete or non-hex escape such as "%4" or "%zz"
// is copied unchanged.
std::string percentDecoded(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      decoded += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

}  // namespace

std::string relativeAddressProblem(std::string_view name) {
  const std::string_view path = pathPart(name);
  // A ":" before the first "/" is read as a scheme ("file:x", "javascript:x").
  if (path.substr(0, path.find('/')).find(':') != std::string_view::npos) return "it has a scheme";
  if (const std::string reason = unsafeNameReason(path); !reason.empty()) return reason;
  // Without escapes the decoded name is the name itself (catalogs of thousands of entries come here).
  if (path.find('%') == std::string_view::npos) return {};
  const std::string decoded = percentDecoded(path);
  // Catches separators and dots hidden by escapes: "a%2F..%2Fb" has one segment as written but
  // decodes to "a/../b".
  if (const std::string reason = unsafeNameReason(decoded); !reason.empty()) {
    return "once its percent escapes are decoded, " + reason;
  }
  // "file%3Ax" passes the first scheme test and shows its ":" only here.
  if (std::string_view(decoded).substr(0, decoded.find('/')).find(':') != std::string_view::npos) {
    return "once its percent escapes are decoded, it has a scheme";
  }
  return {};
}

std::string joinRelativeAddress(std::string_view base, std::string_view name) {
  if (base.empty() || base.back() != '/') {
    throw std::invalid_argument("the name " + quotedName(name) + " cannot be joined onto " + std::string(base) +
                                ": the base address does not end in \"/\"");
  }
  if (const std::string reason = relativeAddressProblem(name); !reason.empty()) {
    throw std::invalid_argument("the name " + quotedName(name) + " cannot be joined onto " + std::string(base) + ": " +
                                reason);
  }
  std::string joined;
  joined.reserve(base.size() + name.size());
  return joined.append(base).append(name);
}

// The result points into address, so it must not outlive that text. An address ending in "/" gives
// an empty view.
std::string_view lastPathSegment(std::string_view address) {
  const std::size_t slash = address.rfind('/');
  return slash == std::string_view::npos ? address : address.substr(slash + 1);
}

}  // namespace letrova
