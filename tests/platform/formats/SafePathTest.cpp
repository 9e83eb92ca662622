/*
 * Feeds file names to unsafeNameReason and safeJoin and requires the two to agree: where the first
 * gives an empty reason the second returns the joined path, and where it gives a reason the second
 * throws FormatError. The second test pins one whole error message.
 */
#include "platform/formats/SafePath.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/formats/FormatError.h"

namespace letrova {
namespace {

TEST(SafePathTest, AcceptsOnlyNamesThatStayInTheirFolder) {
  const struct {
    // A std::string, so that the case built with a length keeps its zero byte; as a C string
    // "a\0b" would end after "a".
    std::string name;
    const char* reason;  // empty: safe
  } cases[] = {
      {"bg_01.png", ""},
      {"fonts/Lobster_andri", ""},
      {"a/b/c.xml", ""},
      {"..hidden", ""},  // only a whole ".." component climbs
      {"name..png", ""},
      {".Cropping", ""},
      {"", "it is empty"},
      {"..", "\"..\" component"},
      {"../evil", "\"..\" component"},
      {"a/../../evil", "\"..\" component"},
      {"a/..", "\"..\" component"},
      {"/etc/passwd", "absolute path"},
      {"./a", "\".\" component"},
      {"a//b", "empty component"},
      {"a/", "empty component"},
      {"..\\evil", "backslash"},
      {"a\\b", "backslash"},
      {"evil\nname", "control character"},
      {std::string("a\0b", 3), "control character"},
  };
  for (const auto& c : cases) {
    const std::string reason = unsafeNameReason(c.name);
    if (std::string(c.reason).empty()) {
      EXPECT_TRUE(reason.empty()) << quotedName(c.name) << ": " << reason;
      EXPECT_EQ(safeJoin("/data/TAMPLATES", c.name), std::filesystem::path("/data/TAMPLATES") / c.name);
    } else {
      EXPECT_NE(reason.find(c.reason), std::string::npos) << quotedName(c.name) << ": " << reason;
      EXPECT_THROW(safeJoin("/data/TAMPLATES", c.name), FormatError) << quotedName(c.name);
    }
  }
}

TEST(SafePathTest, ErrorNamesTheFileTheFolderAndTheReason) {
  try {
    // The name has both ".." components and a line feed, and the control character is the reason
    // that must be reported. The line feed is shown as \x0a, which keeps the message on one line.
    safeJoin("/data/TAMPLATES/birthday", "../../x\n");
    FAIL();
  } catch (const FormatError& error) {
    EXPECT_STREQ(error.what(),
                 "file name \"../../x\\x0a\" cannot be used in /data/TAMPLATES/birthday: it contains a control "
                 "character");
  }
}

}  // namespace
}  // namespace letrova
