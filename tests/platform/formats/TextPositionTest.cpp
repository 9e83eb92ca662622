/*
 * Checks how a byte offset in a text becomes a line and a column, both by TextPosition::at and by
 * the LineStarts table built once for a whole text. Fixed cases pin down the results, then the two
 * are compared with each other at each offset of a longer text.
 */
#include "platform/formats/TextPosition.h"

#include <gtest/gtest.h>

#include <string>

namespace letrova {
namespace {

struct PositionCase {
  const char* text;
  std::size_t offset;
  std::size_t line;
  std::size_t column;
};

TEST(TextPositionTest, LinesAndColumnsCountFromOneAndAnOffsetPastTheEndStopsAtIt) {
  const PositionCase cases[] = {
      {"", 0, 1, 1},          {"", 5, 1, 1},           {"abc", 0, 1, 1},      {"abc", 2, 1, 3},
      {"abc", 3, 1, 4},       {"ab\ncd", 2, 1, 3},     {"ab\ncd", 3, 2, 1},   {"ab\ncd", 4, 2, 2},
      {"\n\n\n", 0, 1, 1},    {"\n\n\n", 1, 2, 1},     {"\n\n\n", 3, 4, 1},   {"\n\n\n", 99, 4, 1},
      {"a\n\nb\n", 3, 3, 1},  {"a\n\nb\n", 4, 3, 2},   {"a\n\nb\n", 5, 4, 1},
  };
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "text \"" << c.text << "\" offset " << c.offset);
    const TextPosition position = TextPosition::at(c.text, c.offset);
    EXPECT_EQ(position.line, c.line);
    EXPECT_EQ(position.column, c.column);
    EXPECT_EQ(LineStarts(c.text).lineAt(c.offset), c.line);
  }
}

TEST(TextPositionTest, LineStartsAgreesWithCountingAtEveryOffsetOfAText) {
  std::string text;
  // Lengths run from 0 to 6 and start over, so empty lines recur among the others.
  for (int line = 0; line < 40; ++line) text += std::string(static_cast<std::size_t>(line % 7), 'x') + "\n";
  text += "tail";
  const LineStarts lines(text);
  // The bound goes two past the end, so the clamping of both is compared as well.
  for (std::size_t offset = 0; offset <= text.size() + 2; ++offset) {
    ASSERT_EQ(lines.lineAt(offset), TextPosition::at(text, offset).line) << "offset " << offset;
  }
}

TEST(TextPositionTest, DescribeNamesLineAndColumn) {
  EXPECT_EQ(TextPosition::at("ab\ncde", 5).describe(), "line 2, column 3");
}

}  // namespace
}  // namespace letrova
