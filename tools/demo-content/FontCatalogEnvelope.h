#pragma once

#include <string>
#include <string_view>

namespace letrova {

// The encrypted form of the font catalog: the Base64 text (standard alphabet, one line) of the AES-256-CBC cipher
// text of the catalog's JSON, with PKCS#7 padding, a zero initialisation vector and the SHA-256 digest of the pass
// phrase's ASCII bytes as the key. The app's catalog reader undoes exactly this.
class FontCatalogEnvelope {
 public:
  // The envelope of plainText (ASCII JSON). Throws std::invalid_argument when plainText or the pass phrase holds
  // a byte outside ASCII, which the reader could not give back; the message never shows the pass phrase.
  static std::string seal(std::string_view plainText, std::string_view passPhrase);
};

}  // namespace letrova
