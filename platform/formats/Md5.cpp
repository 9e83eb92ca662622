#include "platform/formats/Md5.h"
#include "platform/formats/CryptoLibrary.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace letrova {

std::string Md5::hex(std::string_view text) {
  std::array<unsigned char, 16> digest{};
  unsigned int size = 0;
  // EVP_Digest fails only when OpenSSL cannot allocate or has no MD5: a broken installation, not bad input.
  if (crypto().EVP_Digest(text.data(), text.size(), digest.data(), &size, crypto().EVP_md5(), nullptr) != 1 || size != digest.size()) {
    throw std::runtime_error("MD5 is not available from OpenSSL");
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(32);
  for (const unsigned char byte : digest) {
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0f];
  }
  return out;
}

}  // namespace letrova
