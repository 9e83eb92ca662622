/*
 * Checks the conversions between text and values: the parsers answer nullopt for input they cannot
 * take as a whole, and a formatted float parses back to the same value.
 */
#include <gtest/gtest.h>

#include "platform/scene/ValueText.h"

namespace letrova {
namespace {

TEST(ValueTextTest, NumbersAndLists) {
  EXPECT_EQ(parseInt(" 42 "), 42);
  EXPECT_EQ(parseInt("+7"), 7);
  EXPECT_EQ(parseInt("4x"), std::nullopt);
  // Eleven nines exceed the range of a 32-bit int; overflow gives no value rather than a clamped
  // or wrapped one.
  EXPECT_EQ(parseInt("99999999999"), std::nullopt);
  EXPECT_EQ(parseFloat("-1.5e2"), -150.0f);
  EXPECT_EQ(parseFloat("1,5"), std::nullopt);
  EXPECT_EQ(parseFloat("nan"), std::nullopt);
  EXPECT_EQ(formatFloat(0.1f), "0.1");
  EXPECT_EQ(parseFloat(formatFloat(1.0f / 3.0f)), 1.0f / 3.0f);
  // Shortest text, fixed or exponent form, whichever is shorter; zero keeps its sign.
  const std::pair<float, const char*> shortest[] = {{1080.0f, "1080"},  {-9999.0f, "-9999"}, {10000.0f, "10000"},
                                                    {100000.0f, "1e+05"}, {-0.0f, "-0"},      {0.0f, "0"},
                                                    {0.5f, "0.5"},        {-2.25f, "-2.25"}};
  for (const auto& [value, text] : shortest) EXPECT_EQ(formatFloat(value), text) << value;
  EXPECT_EQ(formatFloatList({}), "");
  EXPECT_EQ(formatFloatList({-0.5f, 1080.0f, 1e-7f, -1.17549435e-38f}), "-0.5,1080,1e-07,-1.1754944e-38");
  std::string appended = "at,";
  appendFloatList(appended, {0.0f, -2.25f});
  EXPECT_EQ(appended, "at,0,-2.25") << "after text already there, no comma before the first value";
  EXPECT_EQ(parseBool("True"), true);
  EXPECT_EQ(parseBool("yes"), std::nullopt);
  // Pieces are trimmed, and the empty one between two commas is kept, so this gives four pieces;
  // text of blanks alone gives none, not one empty piece.
  const auto parts = splitList(" a, b ,,c ");
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[1], "b");
  EXPECT_EQ(parts[2], "");
  EXPECT_TRUE(splitList("  ").empty());
}

}  // namespace
}  // namespace letrova
