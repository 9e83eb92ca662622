/*
 * Turns a text and a pass phrase into one line of Base64: both are checked, the phrase is hashed
 * to a key, and the text is encrypted and encoded. Nothing random enters, so equal inputs give
 * equal output.
 */
#include "tools/demo-content/FontCatalogEnvelope.h"

#include <algorithm>
#include <stdexcept>

#include "platform/formats/Aes256Cbc.h"
#include "platform/formats/Base64.h"
#include "platform/formats/Sha256.h"

namespace letrova {
namespace {

bool isAscii(std::string_view text) {
  // The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass
  // the comparison.
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string FontCatalogEnvelope::seal(std::string_view plainText, std::string_view passPhrase) {
  if (!isAscii(plainText)) throw std::invalid_argument("font catalog: the catalog text is not ASCII");
  if (passPhrase.empty() || !isAscii(passPhrase)) {
    throw std::invalid_argument("font catalog: the pass phrase must be non-empty ASCII");
  }
  const Aes256Cbc::Key key = Sha256::digest(passPhrase);
  const Aes256Cbc::Iv iv{};
  const Bytes cipherText = Aes256Cbc::encrypt(asBytes(plainText), key, iv, "font catalog");
  return Base64::encode(cipherText);
}

}  // namespace letrova
