/*
 * Checks the sealing of the font catalog against a text made by the openssl tool and by opening
 * the envelope again. The fixed text catches a mistake that sealing and opening share, which a
 * round trip alone would miss. The last test covers input that seal must refuse.
 */
#include "tools/demo-content/FontCatalogEnvelope.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/formats/Aes256Cbc.h"
#include "platform/formats/Base64.h"
#include "platform/formats/Sha256.h"

namespace letrova {
namespace {

TEST(FontCatalogEnvelopeTest, MatchesTheOpenSslCommandLineTool) {
  // The expected text was made with the openssl tool, independently of our code:
  //   key=$(printf 2913704452386190 | openssl dgst -sha256 -r | cut -d' ' -f1)
  //   printf '{"FONT_CONTENT":[]}' | openssl enc -aes-256-cbc -K "$key" -iv 00000000000000000000000000000000 -base64 -A
  EXPECT_EQ(FontCatalogEnvelope::seal(R"({"FONT_CONTENT":[]})", "2913704452386190"),
            "r6Yg24ztDxPvhyy8vWjOVw6skmBcGmioNPIPZDav334=");
}

TEST(FontCatalogEnvelopeTest, OpensWithTheSameKeyOverManyBlocks) {
  std::string catalog = R"({"FONT_CONTENT":[)";
  // The finished catalog has 1113 bytes, which padding brings to 1120, or 70 AES blocks, so the
  // chaining between blocks is covered too.
  for (int i = 0; i < 40; ++i) catalog += R"({"android_asset":"Font)" + std::to_string(i) + R"("},)";
  catalog += R"({"android_asset":"Last"}]})";
  const std::string envelope = FontCatalogEnvelope::seal(catalog, "0000111122223333");
  EXPECT_EQ(envelope.find_first_of("\r\n "), std::string::npos) << "one line of Base64";
  const Bytes plain =
      Aes256Cbc::decrypt(Base64::decode(envelope, "test"), Sha256::digest("0000111122223333"), Aes256Cbc::Iv{}, "test");
  EXPECT_EQ(asText(plain), catalog);
}

TEST(FontCatalogEnvelopeTest, RefusesWhatTheAsciiReaderCouldNotGiveBack) {
  EXPECT_THROW(FontCatalogEnvelope::seal("{\"name\":\"Caf\xC3\xA9\"}", "2913704452386190"), std::invalid_argument);
  EXPECT_THROW(FontCatalogEnvelope::seal("{}", ""), std::invalid_argument);
  // EXPECT_THROW would not give access to the message, so the exception is caught by hand to
  // search what() for the pass phrase.
  try {
    FontCatalogEnvelope::seal("{}", "secret\xC3\xA9");
    FAIL() << "a non-ASCII pass phrase was accepted";
  } catch (const std::invalid_argument& error) {
    EXPECT_EQ(std::string(error.what()).find("secret"), std::string::npos) << "the message shows the pass phrase";
  }
}

}  // namespace
}  // namespace letrova
