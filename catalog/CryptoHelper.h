#pragma once

#include <string>
#include <string_view>

namespace letrova {

// The font catalog's envelope: Base64 text of an AES-256-CBC cipher text with PKCS#7 padding, a zero
// initialisation vector and the SHA-256 digest of a pass phrase's ASCII bytes as the key; the plain text is ASCII.
class CryptoHelper {
 public:
  // Despite its name it decrypts: derives the key from myKey and returns DecryptString(msg, key, zero IV).
  static std::string encryptName(std::string_view msg, std::string_view myKey);
  // The ASCII plain text of the Base64 cipher text, with the first 32 bytes of key. Throws FormatError (not Base64,
  // bad padding after a wrong key); the message never holds the key.
  static std::string DecryptString(std::string_view cipherText, std::string_view key, std::string_view iv);
};

}  // namespace letrova
