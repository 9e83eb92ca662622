/*
 * Checks how Color converts to and from text and how its float channels behave in arithmetic. Two
 * tables feed the hex parser and the HTML parser, where an empty optional stands for refused text.
 * The remaining tests fix the formatted hex string, a round trip back through the parser, and the
 * channelwise product.
 */
#include <gtest/gtest.h>

#include "platform/geometry/Color.h"

#include <limits>

namespace letrova {
namespace {

TEST(ColorTest, ParsesHexForms) {
  struct Case {
    const char* text;
    std::optional<Color> expected;
  };
  // The short forms double each digit, so the final 8 of #F008 becomes 0x88, which is 136.
  const Case cases[] = {
      {"#FF0000", Color{1, 0, 0, 1}},
      {"#00ff0080", Color::fromBytes(0, 255, 0, 128)},
      {"#0000FFFF", Color{0, 0, 1, 1}},
      {"#fff", Color{1, 1, 1, 1}},
      {"#F008", Color::fromBytes(255, 0, 0, 136)},
      {"FF0000", std::nullopt},                     // the leading '#' is required
      {"#FF00", Color::fromBytes(255, 255, 0, 0)},  // four digits: the short form with alpha
      {"#FF000", std::nullopt},
      {"#FF0000FFA", std::nullopt},
      {"#GG0000", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Color::parse(c.text), c.expected);
  }
}

TEST(ColorTest, HtmlNotationTakesHexAndNamesInAnyCase) {
  struct Case {
    const char* text;
    std::optional<Color> expected;
  };
  // DarkBlue is expected as 0, 0, 160, not the 139 of the CSS colour, so a CSS name table would
  // fail here.
  const Case cases[] = {
      {"#E53935", Color::fromBytes(0xE5, 0x39, 0x35)},
      {"red", Color{1, 0, 0, 1}},
      {"DarkBlue", Color::fromBytes(0, 0, 0xA0)},
      {"grey", Color::fromBytes(0x80, 0x80, 0x80)},
      {"gray", Color::fromBytes(0x80, 0x80, 0x80)},
      {"redd", std::nullopt},
      {"E53935", std::nullopt},  // hex digits without the hash are no name either
      {" red", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Color::parseHtml(c.text), c.expected);
  }
}

TEST(ColorTest, HexRoundsAndClampsChannels) {
  // 0.5 * 255 is 127.5 and rounds up to 0x80; below, 0.25 * 255 is 63.75 and gives 0x40.
  EXPECT_EQ(Color(1, 0.5f, 0, 1).toHex(), "#FF8000FF");
  EXPECT_EQ(Color(2, -1, 0.25f, 0).toHex(), "#FF004000");
  const Color c = Color::fromBytes(18, 52, 86, 120);
  EXPECT_EQ(Color::parse(c.toHex()), c);
}

TEST(ColorTest, ProductIsPerChannelAndWhiteIsNeutral) {
  const Color c{0.2f, 0.4f, 0.6f, 0.8f};
  EXPECT_EQ(c * Color::white(), c);
  EXPECT_EQ((c * Color{0.5f, 0.0f, 1.0f, 0.5f}), (Color{0.1f, 0.0f, 0.6f, 0.4f}));
  // Converting NaN to an integer is undefined in C++, so the result 0 has to be chosen explicitly.
  EXPECT_EQ(Color::toByte(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace letrova
