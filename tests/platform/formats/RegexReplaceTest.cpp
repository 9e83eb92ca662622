#include "platform/formats/RegexReplace.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/formats/FormatError.h"

namespace letrova {
namespace {

TEST(RegexReplaceTest, ReplacesEveryMatch) {
  const struct {
    const char* text;
    const char* pattern;
    const char* replacement;
    const char* expected;
  } cases[] = {
      // The tag stripper of the colour styles: the shortest run between "<" and ">", never across a line feed.
      {"<color=#FF0000FF>N</color><color=#00FF00FF>a</color>", "<.*?>", "", "Na"},
      {"a <b>bold</b> and <i>it</i>", "<.*?>", "", "a bold and it"},
      {"keep <this\nline> as is", "<.*?>", "", "keep <this\nline> as is"},
      {"1 < 2 and 3 > 2", "<.*?>", "", "1  2"},
      {"no tags", "<.*?>", "", "no tags"},
      {"", "<.*?>", "", ""},
      // Groups and the whole match in the replacement; other characters are literal, "$" included.
      {"2024-03-05", "(\\d+)-(\\d+)-(\\d+)", "\\3.\\2.\\1", "05.03.2024"},
      {"ab", "b", "[\\0]$1", "a[b]$1"},
      // UTF-8 text is matched by characters.
      {"<b>É</b>é", "<.*?>", "", "Éé"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(regexReplaceAll(c.text, c.pattern, c.replacement), c.expected) << c.text << " / " << c.pattern;
  }
}

// A backtracking engine recurses per character on this and can exhaust the stack; RE2 does not.
TEST(RegexReplaceTest, HandlesLongTextsWithoutRecursion) {
  std::string text = "<" + std::string(2'000'000, 'x');
  EXPECT_EQ(regexReplaceAll(text, "<.*?>", ""), text);
  text += ">tail";
  EXPECT_EQ(regexReplaceAll(text, "<.*?>", ""), "tail");
}

TEST(RegexReplaceTest, ReportsPatternsAndReplacementsThatDoNotWork) {
  try {
    regexReplaceAll("text", "<(.*?", "");
    FAIL() << "a broken pattern compiled";
  } catch (const FormatError& error) {
    EXPECT_NE(std::string(error.what()).find("regular expression \"<(.*?\" does not compile: missing )"),
              std::string::npos)
        << error.what();
  }
  try {
    regexReplaceAll("text", "(t)", "\\2");
    FAIL() << "a replacement naming a missing group was accepted";
  } catch (const FormatError& error) {
    EXPECT_NE(std::string(error.what()).find("replacement \"\\\\2\""), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace letrova
