/*
 * Runs RichText::parse over a table of markup strings and compares the plain text and the tints it
 * returns. A second test checks that plainText keeps the same kind of markup as visible white
 * text.
 */
#include "platform/gfx/RichText.h"

#include <gtest/gtest.h>

namespace letrova::gfx {
namespace {

constexpr Color kWhite = Color::white();
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
// Alpha byte 80 in the table's #00FF0080 is 128, so the expected alpha is 128/255, about 0.502.
constexpr Color kGreenHalf{0.0f, 1.0f, 0.0f, 128.0f / 255.0f};
constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};

struct Case {
  const char* input;
  const char* plain;
  // One entry per byte of plain, not per character: the two-byte UTF-8 letter in the last case
  // needs two reds.
  std::vector<Color> tints;
};

TEST(RichTextTest, ColourTagsNestAsAStackAndOtherTagsStayText) {
  const std::vector<Case> cases{
      {"plain", "plain", std::vector<Color>(5, kWhite)},
      {"<color=#FF0000FF>A</color><color=#0000FF>b</color>", "Ab", {kRed, kBlue}},
      {"<color=#ff0000>a<color=#00FF0080>b</color>c</color>d", "abcd", {kRed, kGreenHalf, kRed, kWhite}},
      {"<COLOR=#0000FF>x</Color>", "x", {kBlue}},
      {"<b>x</b>", "<b>x</b>", std::vector<Color>(8, kWhite)},
      {"</color>x", "</color>x", std::vector<Color>(9, kWhite)},
      {"<color=#12345>x", "<color=#12345>x", std::vector<Color>(15, kWhite)},
      {"<color=#FF0000>open", "open", std::vector<Color>(4, kRed)},
      {"a < b > c", "a < b > c", std::vector<Color>(9, kWhite)},
      {"<color=#FF0000>\xC3\xA9</color>", "\xC3\xA9", {kRed, kRed}},
  };
  for (const Case& c : cases) {
    const RichText rich = RichText::parse(c.input);
    EXPECT_EQ(rich.plain, c.plain) << c.input;
    EXPECT_EQ(rich.tints, c.tints) << c.input;
  }
}

TEST(RichTextTest, PlainTextKeepsTagsAsText) {
  const RichText rich = RichText::plainText("<color=#FF0000>x</color>");
  EXPECT_EQ(rich.plain, "<color=#FF0000>x</color>");
  // Sizing the expectation from the result checks one white tint per byte.
  EXPECT_EQ(rich.tints, std::vector<Color>(rich.plain.size(), kWhite));
}

}  // namespace
}  // namespace letrova::gfx
