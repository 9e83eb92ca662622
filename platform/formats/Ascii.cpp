/*
 * Turns bytes into text of equal length, with "?" for bytes outside ASCII.
 */
#include "platform/formats/Ascii.h"

namespace letrova {

std::string Ascii::decode(ByteView bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const std::uint8_t byte : bytes) text += byte < 0x80 ? static_cast<char>(byte) : '?';
  return text;
}

}  // namespace letrova
