/*
 * Decrypts text in three steps, each feeding the next: Base64 to cipher bytes, AES to plain bytes,
 * and those to ASCII text.
 */
#include "catalog/CryptoHelper.h"

#include <algorithm>
#include <stdexcept>

#include "platform/formats/Aes256Cbc.h"
#include "platform/formats/Ascii.h"
#include "platform/formats/Base64.h"
#include "platform/formats/Sha256.h"

namespace letrova {

namespace {

// Handed to the Base64 and AES steps as their context; the caller adds the file path to the error
// itself.
constexpr std::string_view kContext = "font catalog";

}  // namespace

std::string CryptoHelper::encryptName(std::string_view msg, std::string_view myKey) {
  const Sha256::Digest digest = Sha256::digest(myKey);
  // Built from iterators because the digest is raw bytes and may contain zeros, which must not end
  // the string early.
  const std::string key(digest.begin(), digest.end());
  return DecryptString(msg, key, std::string(Aes256Cbc::kBlockSize, '\0'));
}

std::string CryptoHelper::DecryptString(std::string_view cipherText, std::string_view key, std::string_view iv) {
  // A longer key is accepted and cut to 32 bytes, while the vector must fit exactly. Wrong sizes
  // are a caller's mistake and so raise invalid_argument, not FormatError.
  if (key.size() < 32 || iv.size() != Aes256Cbc::kBlockSize) {
    throw std::invalid_argument("CryptoHelper: a key of 32 bytes and an initialisation vector of 16 are needed");
  }
  Aes256Cbc::Key aesKey{};
  std::copy_n(reinterpret_cast<const uint8_t*>(key.data()), aesKey.size(), aesKey.begin());
  Aes256Cbc::Iv aesIv{};
  std::copy_n(reinterpret_cast<const uint8_t*>(iv.data()), aesIv.size(), aesIv.begin());
  const Bytes cipher = Base64::decode(cipherText, kContext);
  return Ascii::decode(Aes256Cbc::decrypt(cipher, aesKey, aesIv, kContext));
}

}  // namespace letrova
