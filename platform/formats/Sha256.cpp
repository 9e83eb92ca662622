#include "platform/formats/Sha256.h"
#include "platform/formats/CryptoLibrary.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace letrova {

Sha256::Digest Sha256::digest(ByteView bytes) {
  Digest result{};
  unsigned int size = 0;
  // EVP_Digest fails only when OpenSSL cannot allocate or has no SHA-256: a broken installation, not bad input.
  if (crypto().EVP_Digest(bytes.data(), bytes.size(), result.data(), &size, crypto().EVP_sha256(), nullptr) != 1 ||
      size != result.size()) {
    throw std::runtime_error("SHA-256 is not available from OpenSSL");
  }
  return result;
}

std::string Sha256::toHex(const Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(digest.size() * 2);
  for (const std::uint8_t byte : digest) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0f];
  }
  return hex;
}

}  // namespace letrova
