#pragma once

#include <string>
#include <string_view>

#include "platform/formats/Bytes.h"

namespace letrova {

// Base64 with the standard alphabet ("A-Z a-z 0-9 + /") and "=" padding, through OpenSSL.
class Base64 {
 public:
  // The padded Base64 text of bytes, on one line.
  static std::string encode(ByteView bytes);

  // The bytes of text. Spaces, tabs and line breaks are skipped (files end in a line break, and long texts are
  // often wrapped); anything else must be strict Base64: only alphabet characters, a length that is a multiple of 4
  // once the spaces are gone, at most two "=" and only at the very end, and no stray bits in the last character.
  // Any other input is a FormatError that starts with context and names the offset of the offending character.
  static Bytes decode(std::string_view text, std::string_view context);
};

}  // namespace letrova
