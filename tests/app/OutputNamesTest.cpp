// File names made from hostile names: they stay in the output folder, are never empty or hidden, are cut on a
// character boundary, and repeated names get numbered in line order.
#include <gtest/gtest.h>

#include <string>

#include "app/OutputNames.h"
#include "platform/formats/SafePath.h"
#include "platform/formats/Utf8.h"

namespace letrova {
namespace {

TEST(OutputNamesTest, HostileNames) {
  const std::string e = "\xC3\xA9";  // é, two bytes
  const struct {
    std::string name;
    std::string stem;
  } cases[] = {
      {"Anna", "Anna"},
      {"../../etc/passwd", "_.._etc_passwd"},
      {"/absolute", "_absolute"},
      {".hidden", "hidden"},
      {"...", "_"},
      {"..", "_"},
      {".", "_"},
      {"a\x01"
       "b\x1F"
       "c\x7F"
       "d",
       "abcd"},
      {"a\xC2\x85"
       "b",
       "ab"},  // U+0085, a C1 control
      {"line\nbreak\rand\ttab", "linebreakandtab"},
      {"\x01\x02", "_"},
      {"back\\slash and spaces ", "back_slash and spaces "},
      {"Chlo" + e, "Chlo" + e},
      {std::string(200, 'a'), std::string(120, 'a')},
      // 119 bytes and then a two-byte character: the character does not fit and is left out whole.
      {std::string(119, 'a') + e + "b", std::string(119, 'a')},
  };
  for (const auto& c : cases) {
    const std::string stem = OutputNames::safeStem(c.name);
    EXPECT_EQ(stem, c.stem) << c.name;
    EXPECT_LE(stem.size(), OutputNames::kMaxBytes) << c.name;
    EXPECT_TRUE(isValidUtf8(stem)) << c.name;
    EXPECT_TRUE(isSafeRelativeName(stem + ".png")) << c.name << ": " << unsafeNameReason(stem + ".png");
    EXPECT_EQ(stem.find('/'), std::string::npos) << c.name;
  }
}

TEST(OutputNamesTest, RepeatedNamesAreNumberedInLineOrder) {
  OutputNames names;
  EXPECT_EQ(names.take("Anna"), "Anna");
  EXPECT_EQ(names.take("Anna"), "Anna_2");
  EXPECT_EQ(names.take("Anna_2"), "Anna_2_2");  // the name a repeat took is taken
  EXPECT_EQ(names.take("Anna"), "Anna_3");
  EXPECT_EQ(names.take(".Anna"), "Anna_4");  // the same file name after making it safe
  EXPECT_EQ(names.take("Ben"), "Ben");
  // A long name keeps its suffix within the limit.
  const std::string longName(300, 'x');
  EXPECT_EQ(names.take(longName), std::string(120, 'x'));
  EXPECT_EQ(names.take(longName), std::string(118, 'x') + "_2");
}

}  // namespace
}  // namespace letrova
