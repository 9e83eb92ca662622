// Installation: cmake --install puts the program, its screens and assets, a valid desktop entry and the icons in
// the usual places of a prefix, and the installed program runs from its prefix (also after the prefix is moved),
// reading the screens it finds there.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/app/LetrovaProcess.h"
#include "tests/platform/formats/TempFolder.h"

namespace letrova::test {
namespace {

namespace fs = std::filesystem;

TEST(InstallTest, ThePrefixHoldsTheAppItsAssetsADesktopEntryAndIconsAndTheAppRunsFromThere) {
  testing::TempFolder work;
  const fs::path prefix = work.path() / "prefix";
  const ProcessResult install =
      runProgram(CMAKE_COMMAND, {"--install", LETROVA_BINARY_DIR, "--prefix", prefix.string()}, work.path());
  ASSERT_EQ(install.exitCode, 0) << install.out << install.err;

  for (const char* file : {"bin/letrova", "share/letrova/screens/main.xml", "share/letrova/screens/editing.xml",
                           "share/letrova/screens/assets/seperatecolor.json", "share/applications/letrova.desktop",
                           "share/icons/hicolor/scalable/apps/letrova.svg", "share/icons/hicolor/48x48/apps/letrova.png",
                           "share/icons/hicolor/128x128/apps/letrova.png",
                           "share/icons/hicolor/256x256/apps/letrova.png"})
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  const ProcessResult validate =
      runProgram("desktop-file-validate", {(prefix / "share/applications/letrova.desktop").string()}, work.path());
  EXPECT_EQ(validate.exitCode, 0) << "desktop-file-validate (package desktop-file-utils): " << validate.out
                                  << validate.err;

  // The installed app, moved with its prefix, away from the build tree's working folder.
  const fs::path moved = work.path() / "elsewhere";
  fs::rename(prefix, moved);
  const fs::path run = work.path() / "run";
  fs::create_directories(run);
  const std::string script =
      "frames 2\n"
      "tap /mainScreenCanvas/BlankCreation\n"
      "frames 1\n"
      "shot editing.png\n";
  const std::string app = (moved / "bin/letrova").string();
  const ProcessResult ran = runProgram(app, {"--headless", "--script", "-"}, run, script);
  EXPECT_EQ(ran.exitCode, 0) << ran.err;
  EXPECT_TRUE(fs::is_regular_file(run / "editing.png"));

  // The screens it read are the prefix's: spoiling them there spoils the run, naming the file.
  std::ofstream(moved / "share/letrova/screens/editing.xml", std::ios::app) << "<not-closed";
  const ProcessResult spoiled = runProgram(app, {"--headless", "--script", "-"}, run, script);
  EXPECT_EQ(spoiled.exitCode, 1);
  EXPECT_NE(spoiled.err.find((moved / "share/letrova/screens/editing.xml").string()), std::string::npos)
      << spoiled.err;
}

}  // namespace
}  // namespace letrova::test
