#include "canvas/TextTags.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "canvas/LayerOperations.h"

namespace letrova {
namespace {

TEST(TextTagsTest, StripRemovesEachShortestTagOnOneLine) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"<color=#FF0000FF>A</color><color=#FFFFFFFF>b</color>", "Ab"},
      {"a < b", "a < b"},               // a "<" without a later ">" stays
      {"x<>y", "xy"},                   // an empty tag goes too
      {"<<a>>", ">"},                   // the shortest match from the first "<"
      {"1 <b>2\n3</b> 4", "1 2\n3 4"},  // tags on either side of a line break
      {"a<b\nc>d", "a<b\nc>d"},         // a tag does not run across a line feed
      {"typed <name> here", "typed  here"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LayerOperations::StripHTML(c.in), c.out) << c.in;
  }
}

TEST(TextTagsTest, PerLetterRunsRepeatTheColours) {
  const Color r{1, 0, 0, 1}, g{0, 1, 0, 1}, b{0, 0, 1, 1};
  EXPECT_EQ(perLetterColorTags("ABCDE", {r, g, b}),
            "<color=#FF0000FF>A</color><color=#00FF00FF>B</color><color=#0000FFFF>C</color>"
            "<color=#FF0000FF>D</color><color=#00FF00FF>E</color>");
  EXPECT_EQ(perLetterColorTags("Ab", {r}), "<color=#FF0000FF>A</color><color=#FF0000FF>b</color>");
  // Spaces and line breaks take their colour from the cycle like letters.
  EXPECT_EQ(perLetterColorTags("a b\nc", {r, g}),
            "<color=#FF0000FF>a</color><color=#00FF00FF> </color><color=#FF0000FF>b</color>"
            "<color=#00FF00FF>\n</color><color=#FF0000FF>c</color>");
  EXPECT_EQ(perLetterColorTags("", {r}), "");
  EXPECT_THROW(perLetterColorTags("A", {}), std::invalid_argument);
}

TEST(TextTagsTest, PerLetterKeepsEachLetterWhole) {
  const Color r{1, 0, 0, 1}, g{0, 1, 0, 1};
  const std::string red = "<color=#FF0000FF>", green = "<color=#00FF00FF>", end = "</color>";
  struct Case {
    std::string plain;
    std::vector<std::string> letters;
  };
  const Case cases[] = {
      // "é" is two UTF-8 bytes and the emoji four (a surrogate pair in UTF-16): each is one run.
      {"\xC3\xA9\xF0\x9F\x98\x80!", {"\xC3\xA9", "\xF0\x9F\x98\x80", "!"}},
      {"e\u0301a", {"e\u0301", "a"}},                                        // a letter with its combining mark
      {"\u092A\u094D\u0930\u093F\u092F\u093E", {"\u092A\u094D\u0930\u093F", "\u092F\u093E"}},  // a conjunct
      {"\U0001F44B\U0001F3FDx", {"\U0001F44B\U0001F3FD", "x"}},            // an emoji with its skin tone
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467\U0001F1EF\U0001F1F5",
       {"\U0001F468\u200D\U0001F469\u200D\U0001F467", "\U0001F1EF\U0001F1F5"}},  // a family and a flag
  };
  for (const Case& c : cases) {
    std::string expected;
    for (std::size_t i = 0; i < c.letters.size(); ++i) expected += (i % 2 == 0 ? red : green) + c.letters[i] + end;
    EXPECT_EQ(perLetterColorTags(c.plain, {r, g}), expected) << c.plain;
  }
}

TEST(TextTagsTest, ColourTextIsEightUpperCaseDigitsClamped) {
  EXPECT_EQ(colorHexText(Color{0.5f, 1.0f, 0.0f, 0.0f}), "80FF0000");
  EXPECT_EQ(colorHexText(Color{-1.0f, 2.0f, 0.0f, 1.0f}), "00FF00FF");
}

}  // namespace
}  // namespace letrova
