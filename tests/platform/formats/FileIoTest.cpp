/*
 * Exercises the file functions on real files in a TempFolder: whole reads and writes, replacement
 * that either succeeds or leaves the old content, and creation that gives way to an existing name.
 * Failures must be IoErrors that name the path. The folder listings after the atomic calls show
 * that no temporary file is left behind.
 */
#include "platform/formats/FileIo.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/formats/IoError.h"
#include "tests/platform/formats/TempFolder.h"

namespace letrova {
namespace {

using testing::TempFolder;

// Passes only if the action throws an IoError whose message contains the path; an exception of
// another type leaves this function and fails the test that called it.
void expectIoErrorNaming(const std::function<void()>& action, const std::string& path) {
  try {
    action();
    ADD_FAILURE() << "no error for " << path;
  } catch (const IoError& error) {
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
  }
}

TEST(FileIoTest, WritesAndReadsWholeFiles) {
  TempFolder folder;
  const auto path = folder / "data.bin";
  Bytes bytes(200'000);
  // 251 is prime, so the pattern does not line up with power-of-two buffers, and a repeated or
  // swapped block would show.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i % 251);
  writeWholeFile(path, bytes);
  EXPECT_EQ(readWholeFile(path), bytes);

  writeWholeFile(path, asBytes("short"));  // truncates
  EXPECT_EQ(readWholeText(path), "short");

  writeWholeFile(folder / "empty", {});
  EXPECT_TRUE(readWholeFile(folder / "empty").empty());
}

TEST(FileIoTest, ErrorsNameThePath) {
  TempFolder folder;
  const std::string missing = (folder / "missing.json").string();
  expectIoErrorNaming([&] { readWholeFile(missing); }, missing);
  expectIoErrorNaming([&] { readWholeFile(folder.path()); }, folder.path().string());
  const std::string noFolder = (folder / "no" / "file.txt").string();
  expectIoErrorNaming([&] { writeWholeFile(noFolder, asBytes("x")); }, noFolder);
  // Only the folder is looked for here, so a message naming either the folder or a file in it
  // passes.
  expectIoErrorNaming([&] { atomicReplace(noFolder, asBytes("x")); }, (folder / "no").string());
}

TEST(FileIoTest, AtomicReplaceCreatesAndReplacesKeepingTheMode) {
  TempFolder folder;
  const auto path = folder / "item_data.xml";
  atomicReplace(path, asBytes("first"));
  EXPECT_EQ(readWholeText(path), "first");
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0644));

  ::chmod(path.c_str(), 0600);
  // 0600 differs from the 0644 a new file gets, so this shows that the mode is taken from the file
  // being replaced.
  atomicReplace(path, asBytes("second"));
  EXPECT_EQ(readWholeText(path), "second");
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0600));
  EXPECT_EQ(folder.listing(), std::vector<std::string>{"item_data.xml"});
}

TEST(FileIoTest, AtomicReplaceKeepsTheOldContentWhenTheRenameFails) {
  TempFolder folder;
  // A folder in the way: the new content is written, but cannot take the folder's place.
  std::filesystem::create_directory(folder / "target");
  writeWholeFile(folder / "target" / "inside", asBytes("old"));
  expectIoErrorNaming([&] { atomicReplace(folder / "target", asBytes("new")); }, (folder / "target").string());
  EXPECT_EQ(readWholeText(folder / "target" / "inside"), "old");
  EXPECT_EQ(folder.listing(), (std::vector<std::string>{"target/", "target/inside"}));
}

TEST(FileIoTest, AtomicCreateNeverReplacesAnExistingFile) {
  TempFolder folder;
  const auto path = folder / "Letrova_2024_03_05_14_07_09_123.png";
  EXPECT_TRUE(atomicCreate(path, asBytes("first")));
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0644));
  EXPECT_FALSE(atomicCreate(path, asBytes("second")));
  EXPECT_EQ(readWholeText(path), "first");
  // A folder of that name is taken too; neither leaves a temporary file.
  std::filesystem::create_directory(folder / "taken");
  EXPECT_FALSE(atomicCreate(folder / "taken", asBytes("x")));
  EXPECT_EQ(folder.listing(), (std::vector<std::string>{"Letrova_2024_03_05_14_07_09_123.png", "taken/"}));
  // A missing folder is an error, whereas a taken name is just a false result.
  expectIoErrorNaming([&] { (void)atomicCreate(folder / "no" / "a.png", asBytes("x")); }, (folder / "no").string());
}

// Tests run as root, so a read-only folder does not stop a write; a file size limit does.
TEST(FileIoTest, AtomicReplaceKeepsTheOldFileWhenWritingFails) {
  TempFolder folder;
  const auto path = folder / "catalog.json";
  writeWholeFile(path, asBytes("old content"));

  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto savedSignal = ::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of killing us
  struct rlimit small = saved;
  // Only the soft limit is lowered, which lets the process raise it again afterwards. 4096 bytes
  // is well below the 100,000 to be written, so the content cannot fit.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The outcome is kept in a flag so that the limit and the signal handler, which hold for the
  // whole process, are restored before it is judged.
  bool threw = false;
  try {
    atomicReplace(path, Bytes(100'000, 'n'));
  } catch (const IoError& error) {
    threw = true;
    EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, savedSignal);

  EXPECT_TRUE(threw);
  EXPECT_EQ(readWholeText(path), "old content");
  EXPECT_EQ(folder.listing(), std::vector<std::string>{"catalog.json"});
}

}  // namespace
}  // namespace letrova
