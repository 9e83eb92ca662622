#include "platform/formats/Aes256Cbc.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/formats/Ascii.h"
#include "platform/formats/Base64.h"
#include "platform/formats/FormatError.h"
#include "platform/formats/JsonReader.h"
#include "platform/formats/Sha256.h"
#include "tests/platform/formats/Hex.h"

namespace letrova {
namespace {

using testing::arrayFromHex;
using testing::fromHex;
using testing::toHex;

const Aes256Cbc::Key kKey = arrayFromHex<32>("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const Aes256Cbc::Iv kIv = arrayFromHex<16>("000102030405060708090a0b0c0d0e0f");

// NIST SP 800-38A, F.2.5 and F.2.6 (CBC-AES256): four blocks, no padding.
TEST(Aes256CbcTest, MatchesTheNistCbcAes256Vectors) {
  const Bytes plain = fromHex(
      "6bc1bee22e409f96e93d7e117393172a"
      "ae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52ef"
      "f69f2445df4f9b17ad2b417be66c3710");
  const std::string cipherHex =
      "f58c4c04d6e5f1ba779eabfb5f7bfbd6"
      "9cfc4e967edb808d679f777bc6702c7d"
      "39f23369a9d9bacfa530e26304231461"
      "b2eb05e2c39be9fcda6c19078c6a9d1b";

  EXPECT_EQ(toHex(Aes256Cbc::encrypt(plain, kKey, kIv, "vector", Aes256Cbc::Padding::None)), cipherHex);
  EXPECT_EQ(Aes256Cbc::decrypt(fromHex(cipherHex), kKey, kIv, "vector", Aes256Cbc::Padding::None), plain);
}

TEST(Aes256CbcTest, RoundTripsWithPkcs7PaddingAtEveryBlockBoundary) {
  for (const std::size_t size : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 100u}) {
    Bytes plain(size);
    for (std::size_t i = 0; i < size; ++i) plain[i] = static_cast<std::uint8_t>(i * 7 + 3);
    const Bytes cipher = Aes256Cbc::encrypt(plain, kKey, kIv, "round trip");
    // PKCS#7 always adds 1 to 16 bytes, so a whole block of padding follows a text that fills its blocks.
    EXPECT_EQ(cipher.size(), (size / 16 + 1) * 16) << "size " << size;
    EXPECT_EQ(Aes256Cbc::decrypt(cipher, kKey, kIv, "round trip"), plain) << "size " << size;
  }
}

TEST(Aes256CbcTest, BadPaddingIsABadDecryptErrorWithContextAndWithoutTheKey) {
  // A block whose last plain byte is 0 can never carry valid PKCS#7 padding.
  const Bytes block = fromHex("000102030405060708090a0b0c0d0e00");
  const Bytes cipher = Aes256Cbc::encrypt(block, kKey, kIv, "setup", Aes256Cbc::Padding::None);
  try {
    Aes256Cbc::decrypt(cipher, kKey, kIv, "fontcontents.json");
    FAIL() << "bad padding was accepted";
  } catch (const FormatError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("fontcontents.json"), std::string::npos) << message;
    EXPECT_NE(message.find("bad decrypt"), std::string::npos) << message;
    EXPECT_EQ(message.find("603deb10"), std::string::npos) << message;
  }
  // The failure leaves nothing queued in OpenSSL that a later, good call would trip over.
  EXPECT_EQ(Aes256Cbc::decrypt(Aes256Cbc::encrypt(block, kKey, kIv, "again"), kKey, kIv, "again"), block);
}

TEST(Aes256CbcTest, RefusesCipherTextThatIsNotWholeBlocks) {
  const struct {
    std::size_t size;
    Aes256Cbc::Padding padding;
    const char* expected;
  } cases[] = {
      {0, Aes256Cbc::Padding::Pkcs7, "empty"},
      {15, Aes256Cbc::Padding::Pkcs7, "not a whole number of 16-byte blocks"},
      {33, Aes256Cbc::Padding::None, "not a whole number of 16-byte blocks"},
  };
  for (const auto& c : cases) {
    try {
      Aes256Cbc::decrypt(Bytes(c.size, 0x41), kKey, kIv, "catalog", c.padding);
      ADD_FAILURE() << c.size << " bytes were accepted";
    } catch (const FormatError& error) {
      EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find("catalog"), std::string::npos) << error.what();
    }
  }
  EXPECT_THROW(Aes256Cbc::encrypt(Bytes(20), kKey, kIv, "plain", Aes256Cbc::Padding::None), FormatError);
}

// The whole font catalog envelope: Base64 of AES-256-CBC with the SHA-256 of the pass phrase as key and a zero IV,
// read back as ASCII JSON.
TEST(Aes256CbcTest, EncryptedCatalogEnvelopeReadsBack) {
  const std::string catalog = R"({"FONT_CONTENT":[{"android_asset":"Lobster.zip"},{"android_asset":"Dancing.zip"}]})";
  const Aes256Cbc::Key key = Sha256::digest(std::string_view("2913704452386190"));
  const Aes256Cbc::Iv zero{};
  const std::string envelope = Base64::encode(Aes256Cbc::encrypt(asBytes(catalog), key, zero, "generator"));

  const Bytes plain = Aes256Cbc::decrypt(Base64::decode(envelope, "fontcontents.json"), key, zero, "fontcontents.json");
  const Json parsed = JsonReader::parse(Ascii::decode(plain), "fontcontents.json");
  ASSERT_EQ(JsonReader::arrayOf(parsed, "FONT_CONTENT").size(), 2u);
  EXPECT_EQ(JsonReader::textOf(JsonReader::arrayOf(parsed, "FONT_CONTENT")[1], "android_asset"), "Dancing.zip");

  // Another pass phrase gives another key; the padding check catches it (this pair is known to fail that check).
  const Aes256Cbc::Key wrong = Sha256::digest(std::string_view("0000000000000000"));
  EXPECT_THROW(Aes256Cbc::decrypt(Base64::decode(envelope, "x"), wrong, zero, "x"), FormatError);
}

TEST(AsciiTest, ReplacesBytesAboveSevenBitsWithQuestionMarks) {
  const Bytes bytes = {'a', 0x7f, 0x80, 0xc3, 0xa9, 'z'};
  EXPECT_EQ(Ascii::decode(bytes), std::string("a\x7f???z"));
}

}  // namespace
}  // namespace letrova
