// The encrypted font catalog on any bytes: Base64 text, AES-256-CBC with the key of the default pass phrase and a
// zero initialisation vector, ASCII, then JSON, as the font list reads it. Random text rarely decrypts, so the input
// is also taken as a plain text that must come back unchanged through encryption, Base64 and back again.
// Beyond not crashing: failures are FormatErrors naming the file, and what decodes encodes back to the same text.

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzCheck.h"
#include "platform/formats/Aes256Cbc.h"
#include "platform/formats/Ascii.h"
#include "platform/formats/Base64.h"
#include "platform/formats/FormatError.h"
#include "platform/formats/JsonReader.h"
#include "platform/formats/Sha256.h"
#include "shell/Const.h"

namespace letrova::fuzz {

namespace {

constexpr std::string_view kFile = "fontcontents.json";

const Aes256Cbc::Key& catalogKey() {
  static const Aes256Cbc::Key key = Sha256::digest(std::string_view(Const::kDefaultCatalogPassPhrase));
  return key;
}
constexpr Aes256Cbc::Iv kZeroIv{};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The font catalog path on the file's text.
void readEnvelope(std::string_view text) {
  try {
    const Bytes cipherText = Base64::decode(text, kFile);
    std::string packed(text);
    packed.erase(std::remove_if(packed.begin(), packed.end(), isSpace), packed.end());
    check(Base64::encode(cipherText) == packed, "accepted Base64 is the encoding of what it decodes to");

    const Bytes plainText = Aes256Cbc::decrypt(cipherText, catalogKey(), kZeroIv, kFile);
    check(plainText.size() < cipherText.size() && plainText.size() + Aes256Cbc::kBlockSize >= cipherText.size(),
          "PKCS#7 padding removes 1 to 16 bytes");
    check(Aes256Cbc::encrypt(plainText, catalogKey(), kZeroIv, kFile) == cipherText,
          "a decrypted text encrypts back to its cipher text");

    const Json catalog = JsonReader::parse(Ascii::decode(plainText), kFile);
    for (const Json& font : JsonReader::arrayOf(catalog, "FONT_CONTENT")) {
      (void)JsonReader::textOf(font, "android_asset");
    }
  } catch (const FormatError& error) {
    note(error.what());
    check(std::string_view(error.what()).starts_with(kFile), "an envelope error names the file");
  }
}

// The input as the plain text of a catalog: written as the generator writes it and read back.
void roundTrip(ByteView plainText) {
  const std::string envelope = Base64::encode(Aes256Cbc::encrypt(plainText, catalogKey(), kZeroIv, kFile));
  const Bytes back = Aes256Cbc::decrypt(Base64::decode(envelope, kFile), catalogKey(), kZeroIv, kFile);
  check(std::equal(back.begin(), back.end(), plainText.begin(), plainText.end()),
        "encrypt, encode, decode, decrypt gives the plain text back");
  const std::string ascii = Ascii::decode(back);
  check(ascii.size() == plainText.size() &&
            std::none_of(ascii.begin(), ascii.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7f; }),
        "ASCII decoding keeps one character per byte, all below 0x80");
}

}  // namespace

// One input, as LLVMFuzzerTestOneInput below hands it over.
int fuzzOne(const std::uint8_t* data, std::size_t size) {
  readEnvelope(asText(data, size));
  roundTrip({data, size});
  return 0;
}

}  // namespace letrova::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return letrova::fuzz::fuzzOne(data, size);
}
