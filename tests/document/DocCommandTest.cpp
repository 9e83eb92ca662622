#include "document/DocCommand.h"
#include "tests/document/SampleDocuments.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace letrova {
namespace {

using ::testing::HasSubstr;

TEST(DocCommand, WritesTheCanonicalForm) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(runDocCommand(test::fixturePath("reordered.xml"), out, err), 0);
  EXPECT_EQ(out.str(), test::readFixture("reordered-canonical.xml"));
  EXPECT_EQ(err.str(), "");

  // A file in the canonical form comes back byte for byte.
  std::ostringstream again;
  EXPECT_EQ(runDocCommand(test::fixturePath("one-page.xml"), again, err), 0);
  EXPECT_EQ(again.str(), test::readFixture("one-page.xml"));
}

TEST(DocCommand, RejectsAnInvalidDocumentWithExitStatusOne) {
  for (const char* name : {"bad-colorstyle.xml", "malformed.xml", "no-such-file.xml"}) {
    std::ostringstream out;
    std::ostringstream err;
    std::string path = test::fixturePath(name);
    EXPECT_EQ(runDocCommand(path, out, err), 1) << name;
    EXPECT_EQ(out.str(), "") << name;  // nothing half-written
    EXPECT_THAT(err.str(), HasSubstr("letrova doc: " + path + ":")) << name;
  }
  std::ostringstream out;
  std::ostringstream err;
  runDocCommand(test::fixturePath("bad-colorstyle.xml"), out, err);
  EXPECT_THAT(err.str(), HasSubstr("bad-colorstyle.xml:12: /ItemDatabase/Data/ItemEntry[1]/textNameDetails/"
                                   "TextDetails[2]/colorStyle: \"1.0\" is not a 32-bit integer\n"));
}

}  // namespace
}  // namespace letrova
