#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/formats/Bytes.h"

namespace letrova {

// AES with a 256-bit key in CBC mode, through OpenSSL's EVP interface. The encrypted font catalog is read with
// decrypt; the demo content generator writes it with encrypt. Errors are FormatErrors that start with the caller's
// context and never contain the key or the initialisation vector.
class Aes256Cbc {
 public:
  using Key = std::array<std::uint8_t, 32>;
  using Iv = std::array<std::uint8_t, 16>;

  enum class Padding {
    Pkcs7,  // the last block is padded with n bytes of value n (1 to 16)
    None,   // the text is a whole number of 16-byte blocks, taken as it is
  };

  // The plain text of cipherText. A wrong key or damaged data shows as a padding failure: FormatError
  // "<context>: AES-256-CBC decryption failed: bad decrypt (...)".
  static Bytes decrypt(ByteView cipherText, const Key& key, const Iv& iv, std::string_view context,
                       Padding padding = Padding::Pkcs7);

  // The cipher text of plainText; with Padding::None plainText must be a whole number of blocks.
  static Bytes encrypt(ByteView plainText, const Key& key, const Iv& iv, std::string_view context,
                       Padding padding = Padding::Pkcs7);

  static constexpr std::size_t kBlockSize = 16;
};

}  // namespace letrova
