#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/formats/Bytes.h"

namespace letrova {

// SHA-256 through OpenSSL's EVP interface. The catalog key is the digest of the pass phrase's ASCII bytes.
class Sha256 {
 public:
  using Digest = std::array<std::uint8_t, 32>;

  // The digest of bytes.
  static Digest digest(ByteView bytes);
  // The digest of the bytes of text.
  static Digest digest(std::string_view text) { return digest(asBytes(text)); }

  // The digest as 64 lower-case hexadecimal digits.
  static std::string toHex(const Digest& digest);
};

}  // namespace letrova
