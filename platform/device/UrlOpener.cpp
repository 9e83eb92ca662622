/*
 * Judges an address by its bytes alone and turns a reason for refusal into a DeviceError.
 */
#include "platform/device/UrlOpener.h"

#include "platform/device/DeviceError.h"
#include "platform/formats/SafePath.h"

namespace letrova {

std::string UrlOpener::refusalReason(std::string_view url) {
  if (url.empty()) return "it is empty";
  for (const char c : url) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass for a control
    // character without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return "it contains a control character";
  }
  if (url.front() == '-') return "it starts with \"-\"";
  return {};
}

void UrlOpener::check(const std::string& url) {
  const std::string reason = refusalReason(url);
  if (!reason.empty()) throw DeviceError("URL " + quotedName(url) + " refused: " + reason);
}

}  // namespace letrova
