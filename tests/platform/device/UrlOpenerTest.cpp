/*
 * Checks which URLs the openers refuse, that the desktop one passes an accepted URL to its helper
 * program unchanged, and how it reports a helper that cannot start or ends badly. The helper runs
 * as a separate process, so tests wait or pump before they look at what it did.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/device/DesktopUrlOpener.h"
#include "platform/device/DeviceError.h"
#include "platform/device/ScriptedUrlOpener.h"
#include "platform/formats/FileIo.h"
#include "tests/platform/device/TestScript.h"
#include "tests/platform/formats/TempFolder.h"

namespace letrova {
namespace {

TEST(UrlOpenerTest, RefusesEmptyControlAndOptionLikeUrls) {
  // The explicit length in the third case keeps the zero byte inside the string, where a plain
  // literal would end at it.
  const struct {
    std::string url;
    const char* reason;
  } cases[] = {
      {"", "empty"},
      {"https://example.org/\n--evil", "control character"},
      {std::string("market://details?id=a\0b", 24), "control character"},
      {"https://example.org/\x7f", "control character"},
      {"--help", "starts with \"-\""},
  };
  ScriptedUrlOpener scripted;
  // The program does not exist, so a URL that got past the check would fail with "cannot start".
  // Looking for "refused" below therefore shows that the check came first.
  DesktopUrlOpener desktop([](std::string_view) {}, "letrova-no-such-opener");
  for (const auto& c : cases) {
    EXPECT_NE(UrlOpener::refusalReason(c.url).find(c.reason), std::string::npos) << c.url;
    EXPECT_THROW(scripted.open(c.url), DeviceError) << c.url;
    try {
      desktop.open(c.url);
      ADD_FAILURE() << c.url;
    } catch (const DeviceError& error) {
      EXPECT_NE(std::string(error.what()).find("refused"), std::string::npos) << error.what();
    }
  }
  EXPECT_TRUE(scripted.opened().empty());
  EXPECT_EQ(desktop.running(), 0u);

  // Schemes other than https are accepted, since only the form of the URL is checked.
  scripted.open("market://details?id=com.letrova.app");
  scripted.open("instagram://user?username=letrova");
  EXPECT_EQ(scripted.opened(),
            (std::vector<std::string>{"market://details?id=com.letrova.app", "instagram://user?username=letrova"}));
}

// The URL reaches the opener as one argument, exactly as given: no shell splits it at spaces, runs what follows ";"
// or expands "$(...)".
TEST(UrlOpenerTest, DesktopHandsTheUrlOverAsOneArgument) {
  testing::TempFolder folder;
  const auto record = folder / "argv";
  const auto proof = folder / "pwned";
  const auto opener = testing::writeArgumentRecorder(folder / "opener", record);
  std::string logged;
  DesktopUrlOpener urls([&](std::string_view line) { logged += std::string(line) + "\n"; }, opener.string());

  // Were a shell to read this, the ";", the "$(...)" or the backticks would each run touch and
  // create the proof file.
  const std::string url = "https://example.org/a b;touch " + proof.string() + ";x=$(touch " + proof.string() +
                          ")&y='q' \"z\" `touch " + proof.string() + "` | cat";
  urls.open(url);
  // The record is complete only once the helper has ended.
  urls.waitForAll();
  EXPECT_EQ(readWholeText(record), "1\n[" + url + "]\n");
  EXPECT_FALSE(std::filesystem::exists(proof));
  EXPECT_NE(logged.find("open URL: "), std::string::npos);
}

TEST(UrlOpenerTest, DesktopReportsOpenerFailures) {
  testing::TempFolder folder;
  std::string logged;
  const auto log = [&](std::string_view line) { logged += std::string(line) + "\n"; };

  DesktopUrlOpener missing(log, "letrova-no-such-opener");
  try {
    missing.open("https://example.org/privacy");
    FAIL();
  } catch (const DeviceError& error) {
    EXPECT_STREQ(error.what(),
                 "URL \"https://example.org/privacy\" not opened: cannot start letrova-no-such-opener: No such file or "
                 "directory");
  }

  // This helper does start, so open succeeds, and the bad status can only be learned later, when
  // pump finds that the process has ended.
  const auto failing = testing::writeScript(folder / "opener", "exit 4\n");
  DesktopUrlOpener urls(log, failing.string());
  urls.open("market://details?id=com.letrova.app");
  for (int i = 0; i < 10000 && urls.running() > 0; ++i) {
    urls.pump();
    ::usleep(1000);
  }
  EXPECT_EQ(urls.running(), 0u);
  EXPECT_NE(logged.find("ended with status 4 for \"market://details?id=com.letrova.app\""), std::string::npos)
      << logged;
}

}  // namespace
}  // namespace letrova
