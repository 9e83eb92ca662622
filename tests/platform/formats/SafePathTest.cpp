/*
 * Checks the rules that keep file names inside their folder. Relative names are either accepted
 * and joined to a folder or refused with a reason, which safeJoin turns into a FormatError. Cache
 * names take the other way: no path is refused, and it is escaped into a single file name that
 * passes the same safety check.
 */
#include "platform/formats/SafePath.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/formats/FormatError.h"

namespace letrova {
namespace {

TEST(SafePathTest, AcceptsOnlyNamesThatStayInTheirFolder) {
  const struct {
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
  // The NUL case is built with an explicit length of 3, since a plain literal would end at the "a"
  // and pass as a safe name.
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
    // This name breaks two rules, the ".." components and the line feed, and the message gives
    // only the control character. The line feed is quoted as \x0a, so the message stays on one
    // line.
    safeJoin("/data/TAMPLATES/birthday", "../../x\n");
    FAIL();
  } catch (const FormatError& error) {
    EXPECT_STREQ(error.what(),
                 "file name \"../../x\\x0a\" cannot be used in /data/TAMPLATES/birthday: it contains a control "
                 "character");
  }
}

// Cache names of whole paths: distinct paths never share a file, none leaves its folder, the same path always gives
// the same name.
TEST(SafePathTest, CacheFileNamesKeepWholePathsApart) {
  const struct {
    std::string_view path;
    std::string_view name;
  } cases[] = {
      {"one.png", "one.png"},
      {"cards/one.png", "cards%2Fone.png"},
      {"cards_one.png", "cards_one.png"},
      {"../../etc/passwd", "%2E.%2F..%2Fetc%2Fpasswd"},
      {".hidden", "%2Ehidden"},
      {"a b%c", "a%20b%25c"},
      {"", "%"},
  };
  // A slash becomes %2F and a leading dot %2E, while later dots stay, so "../../etc/passwd" starts
  // with "%2E.%2F..". The percent sign itself becomes %25, which keeps a path containing a literal
  // "%2F" apart from one with a slash. The empty path gives a lone "%", which no escaped path can
  // equal because an escape has two digits after it.
  for (const auto& c : cases) {
    EXPECT_EQ(cacheFileName(c.path), c.name) << c.path;
    EXPECT_TRUE(isSafeRelativeName(cacheFileName(c.path))) << c.path;
    EXPECT_EQ(cacheFileName(c.path).find('/'), std::string::npos) << c.path;
  }
  // With the slash escaped each path would take 150 + 3 + 150 = 303 characters, so the name has to
  // be shortened to fit 200 and must still tell the two apart.
  const std::string longA = std::string(150, 'a') + "/" + std::string(150, 'b');
  const std::string longB = std::string(150, 'a') + "/" + std::string(150, 'c');
  EXPECT_LE(cacheFileName(longA).size(), 200u);
  EXPECT_NE(cacheFileName(longA), cacheFileName(longB));
  EXPECT_EQ(cacheFileName(longA), cacheFileName(longA));
}

}  // namespace
}  // namespace letrova
