#pragma once

#include <string>

#include "platform/formats/Bytes.h"

namespace letrova {

// ASCII decoding of bytes from outside (the decrypted font catalog is read as ASCII).
class Ascii {
 public:
  // The text of bytes, with every byte above 0x7F replaced by "?", as an ASCII decoder does.
  static std::string decode(ByteView bytes);
};

}  // namespace letrova
