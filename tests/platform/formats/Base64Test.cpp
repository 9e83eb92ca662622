/*
 * Checks Base64 in both directions: known pairs, a round trip over all byte values, and texts that
 * decode must refuse. The second argument of decode names the source, and a FormatError has to
 * repeat it in front of the reason.
 */
#include "platform/formats/Base64.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/formats/FormatError.h"

namespace letrova {
namespace {

// RFC 4648, section 10.
TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
  const struct {
    const char* plain;
    const char* encoded;
  } cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Base64::encode(asBytes(c.plain)), c.encoded);
    EXPECT_EQ(asText(Base64::decode(c.encoded, "vector")), c.plain);
  }
}

TEST(Base64Test, RoundTripsEveryByteValueAndSkipsLineBreaks) {
  Bytes all(256 * 3 + 1);
  // 131 is odd, so each run of 256 bytes holds all 256 values, and as 256 leaves 1 when divided by
  // 3, the three runs put a value at each of the three places in a group. The extra byte makes the
  // text end in padding.
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint8_t>(i * 131);
  const std::string encoded = Base64::encode(all);
  EXPECT_EQ(encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);
  EXPECT_EQ(Base64::decode(encoded, "all"), all);

  // A file wrapped at 76 columns, with CR LF line ends and a final line break, reads the same.
  std::string wrapped;
  // 769 bytes encode to 1028 characters, which makes 13 full lines and one of 40.
  for (std::size_t i = 0; i < encoded.size(); i += 76) wrapped += encoded.substr(i, 76) + "\r\n";
  EXPECT_EQ(Base64::decode(wrapped, "wrapped"), all);
}

TEST(Base64Test, RefusesAnythingButStrictBase64) {
  // In Zh== the h is 33, binary 100001; a single byte uses only its top two bits, so the low four
  // must be zero, as in Zg==. The JSON text has 19 characters, yet its first bad character is
  // reported, not its length.
  const struct {
    const char* text;
    const char* expected;  // part of the message
  } cases[] = {
      {"Zm9v!mFy", "'!' at offset 4 is not in the alphabet"},
      {"Zm9v-_Fy", "'-' at offset 4 is not in the alphabet"},  // the URL-safe alphabet is another format
      {"Zm9vYmF", "not a multiple of 4"},
      {"Zg=a", "\"=\" at offset 2 is inside the text"},
      {"Zg==Zm9v", "\"=\" at offset 2 is inside the text"},
      {"Z===", "one padding character too many"},
      {"Zh==", "'h' at offset 1 carries bits past the end"},
      {"Zm9=", "'9' at offset 2 carries bits past the end"},
      {"{\"FONT_CONTENT\":[]}", "'{' at offset 0 is not in the alphabet"},
  };
  for (const auto& c : cases) {
    try {
      Base64::decode(c.text, "fontcontents.json");
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const FormatError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("fontcontents.json: invalid Base64"), std::string::npos) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << c.text << ": " << message;
    }
  }
}

}  // namespace
}  // namespace letrova
