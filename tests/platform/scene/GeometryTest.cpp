/*
 * Checks the value types and text parsing that scene properties build on: colours to and from hex,
 * numbers and lists from text, and 2D affine transforms. Parsers answer malformed text with an
 * empty optional, so the tables compare optionals directly.
 */
#include <gtest/gtest.h>

#include "platform/scene/Color.h"
#include "platform/scene/Geometry.h"
#include "platform/scene/ValueText.h"

namespace letrova {
namespace {

TEST(ColorTest, ParsesHexForms) {
  struct Case {
    const char* text;
    std::optional<Color> expected;
  };
  // In the short forms each digit is doubled: in "#F008" the final 8 becomes 0x88, which is 136.
  // Text with 3, 4, 6 or 8 digits parses; 5 or 9 digits do not.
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

TEST(ColorTest, HexRoundsAndClampsChannels) {
  // 0.5 * 255 is 127.5, which rounds up to 128, or 80 in hex.
  EXPECT_EQ(Color(1, 0.5f, 0, 1).toHex(), "#FF8000FF");
  // 2 clamps to FF and -1 to 00, while 0.25 * 255 = 63.75 rounds to 64, or 40 in hex.
  EXPECT_EQ(Color(2, -1, 0.25f, 0).toHex(), "#FF004000");
  const Color c = Color::fromBytes(18, 52, 86, 120);
  EXPECT_EQ(Color::parse(c.toHex()), c);
}

TEST(ValueTextTest, NumbersAndLists) {
  EXPECT_EQ(parseInt(" 42 "), 42);
  EXPECT_EQ(parseInt("+7"), 7);
  EXPECT_EQ(parseInt("4x"), std::nullopt);
  // Too large for a 32-bit int: overflow gives no value rather than a wrapped or clamped one.
  EXPECT_EQ(parseInt("99999999999"), std::nullopt);
  EXPECT_EQ(parseFloat("-1.5e2"), -150.0f);
  EXPECT_EQ(parseFloat("1,5"), std::nullopt);
  EXPECT_EQ(parseFloat("nan"), std::nullopt);
  EXPECT_EQ(formatFloat(0.1f), "0.1");
  // Formatting must keep enough digits for the same float to come back, so this comparison is
  // exact.
  EXPECT_EQ(parseFloat(formatFloat(1.0f / 3.0f)), 1.0f / 3.0f);
  EXPECT_EQ(parseBool("True"), true);
  EXPECT_EQ(parseBool("yes"), std::nullopt);
  // Items are trimmed and an empty item between commas keeps its place, but blank text gives no
  // items at all.
  const auto parts = splitList(" a, b ,,c ");
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[1], "b");
  EXPECT_EQ(parts[2], "");
  EXPECT_TRUE(splitList("  ").empty());
}

TEST(Affine2DTest, ComposesAndInverts) {
  // The rightmost factor applies first, so the scale acts before the rotation and the translation
  // comes last.
  const Affine2D m = Affine2D::translation({10, 20}) * Affine2D::rotation(90) * Affine2D::scale({2, 3});
  const Vec2 p = m.apply({1, 1});
  // scale to (2, 3), rotate counterclockwise to (-3, 2), move to (7, 22).
  EXPECT_NEAR(p.x, 7.0f, 1e-5f);
  EXPECT_NEAR(p.y, 22.0f, 1e-5f);
  const auto inv = m.inverse();
  ASSERT_TRUE(inv.has_value());
  const Vec2 back = inv->apply(p);
  EXPECT_NEAR(back.x, 1.0f, 1e-5f);
  EXPECT_NEAR(back.y, 1.0f, 1e-5f);
  // A zero scale on one axis flattens the plane to a line, which cannot be undone.
  EXPECT_FALSE(Affine2D::scale({0, 1}).inverse().has_value());
}

}  // namespace
}  // namespace letrova
