/*
 * Runs runDocCommand on fixture and temporary files, with string streams in place of the standard
 * ones, and checks the exit status together with both outputs. A readable document goes to the
 * output in canonical form with status 0. A failure gives status 1, an empty output and a message
 * naming the file, so callers never receive half a document.
 */
#include "document/DocCommand.h"
#include "tests/document/SampleDocuments.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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
  // Three kinds of failure share one path: a bad field value, broken XML and a file that does not
  // exist.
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
  // Runs one case again to pin the full message: file, line, element path and reason, in that
  // order.
  runDocCommand(test::fixturePath("bad-colorstyle.xml"), out, err);
  EXPECT_THAT(err.str(), HasSubstr("bad-colorstyle.xml:12: /ItemDatabase/Data/ItemEntry[1]/textNameDetails/"
                                   "TextDetails[2]/colorStyle: \"1.0\" is not a 32-bit integer\n"));
}

// Whatever the file is, the command ends with one line on the error output and status 1, never an abort.
TEST(DocCommand, ADeviceAHugeFileOrABadNameIsOneLineAndStatusOne) {
  // The process id keeps runs that happen at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("letrova-doc-cmd-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto huge = folder / "huge.xml";
  { std::ofstream(huge, std::ios::binary); }
  // The braces above close the stream before the file is resized. 200 x 1024 x 1024 gives the
  // 209715200 bytes named in the expected message, well over the limit of 16777216.
  std::filesystem::resize_file(huge, 200u * 1024u * 1024u);
  const auto escaping = folder / "escaping.xml";
  std::ofstream(escaping, std::ios::binary)
      << "<ItemDatabase><Data><ItemEntry>\n<bgImage>../../x.png</bgImage></ItemEntry></Data></ItemDatabase>";

  struct Case {
    std::string path;
    const char* message;
  };
  const Case cases[] = {
      {"/dev/zero", "/dev/zero: cannot read the file: it is not a regular file"},
      {huge.string(), "cannot read the file: it holds 209715200 bytes, more than the 16777216 allowed"},
      {escaping.string(), ":2: /ItemDatabase/Data/ItemEntry[1]/bgImage: the file name \"../../x.png\" would leave"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runDocCommand(c.path, out, err), 1) << c.path;
    EXPECT_EQ(out.str(), "");
    const std::string message = err.str();
    EXPECT_THAT(message, HasSubstr(c.message));
    // Exactly one line break means the reason is neither split over lines nor reported twice.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace letrova
