/*
 * Checks how command-line flags are turned into ConstOverrides. Each test looks a flag up by name,
 * applies a text value to an overrides object and examines both the object and the returned
 * message, where an empty message means success. Key files are written to a temporary folder
 * first, because the key flag takes a path and not the key. The overrides are never handed to
 * Const here, so no process-wide setting changes.
 */
#include "shell/ConfigurationFlags.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace letrova {
namespace {

namespace fs = std::filesystem;

class ConfigurationFlagsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    m_dir = fs::path(::testing::TempDir()) / ("flags-" + std::to_string(::getpid()));
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  std::string writeFile(const std::string& name, const std::string& text) {
    const fs::path p = m_dir / name;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before its path is returned. Binary mode keeps the line ends as given.
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }

  // Applies the flag called name with value to overrides; returns its message.
  static std::string apply(ConstOverrides& overrides, std::string_view name, const std::string& value) {
    const ConfigurationFlag* flag = ConfigurationFlags::find(name);
    // A misspelt name in a test ends as a clear exception instead of a call through a null
    // pointer.
    if (!flag) throw std::runtime_error("no flag " + std::string(name));
    return flag->apply(overrides, value);
  }

  fs::path m_dir;
};

// The content address gains its final "/", while the font address already has one and must not get
// a second.
TEST_F(ConfigurationFlagsTest, EachFlagSetsItsOverride) {
  ConstOverrides o;
  const std::string key = writeFile("key", "4444555566667777\n");
  EXPECT_EQ(apply(o, "--content-url", "http://127.0.0.1:5000"), "");
  EXPECT_EQ(apply(o, "--font-url", "http://127.0.0.1:5001/f/"), "");
  EXPECT_EQ(apply(o, "--ads-url", "https://ads.example/srv/ads"), "");
  EXPECT_EQ(apply(o, "--probe-url", "http://127.0.0.1:5000/ping"), "");
  EXPECT_EQ(apply(o, "--catalog-key-file", key), "");
  EXPECT_EQ(apply(o, "--export-scale", "3"), "");
  EXPECT_EQ(o.serverUrl, "http://127.0.0.1:5000/");  // the final "/" is added
  EXPECT_EQ(o.fontServerUrl, "http://127.0.0.1:5001/f/");
  EXPECT_EQ(o.adsServerUrl, "https://ads.example/srv/ads/");
  EXPECT_EQ(o.probeUrl, "http://127.0.0.1:5000/ping");  // a probe address is used as given
  EXPECT_EQ(o.catalogPassPhrase, "4444555566667777");   // without its line end
  EXPECT_EQ(o.exportScale, 3);
  EXPECT_EQ(ConfigurationFlags::find("--screen"), nullptr);
}

// Each mistake gives a message that names the flag and what is wrong, sets nothing, and never shows the key.
TEST_F(ConfigurationFlagsTest, MistakesAreNamedAndNeverShowTheKey) {
  const std::string secret = "8888999900001111";
  const std::string twoLines = writeFile("two-lines", secret + "\n" + secret + "\n");
  const std::string blank = writeFile("blank", " \n\n");
  const std::string missing = (m_dir / "no-such-key").string();
  // Each message is a fragment to be found in the real one, so a row may stop early. A path that
  // does not exist is left out of its message, since the value may be the key itself; the folder,
  // blank and two-line rows do repeat their path.
  const struct {
    const char* flag;
    std::string value;
    std::string message;
  } cases[] = {
      {"--font-url", "127.0.0.1:5000/", "--font-url 127.0.0.1:5000/: the address must begin with http://"},
      {"--ads-url", "ftp://host/", "--ads-url ftp://host/: the address must begin"},
      {"--content-url", "file:///srv/content", "--content-url file:///srv/content: the address must begin with http"},
      {"--probe-url", "http://", "--probe-url http://: the address must begin"},
      {"--catalog-key-file", missing, "--catalog-key-file: no such file (give the path of a file that holds the key"},
      // The key itself given by mistake is not repeated.
      {"--catalog-key-file", secret, "--catalog-key-file: no such file"},
      {"--catalog-key-file", m_dir.string(),
       "--catalog-key-file " + m_dir.string() + ": cannot read the file (it is a folder)"},
      {"--catalog-key-file", blank, "--catalog-key-file " + blank + ": the file holds no key"},
      {"--catalog-key-file", twoLines, "--catalog-key-file " + twoLines + ": the key must be one line"},
      {"--export-scale", "0", "--export-scale 0: the scale must be a whole number from 1 to 4"},
      {"--export-scale", "5", "--export-scale 5: the scale must be"},
      {"--export-scale", "2.5", "--export-scale 2.5: the scale must be"},
      {"--export-scale", "-1", "--export-scale -1: the scale must be"},
      {"--export-scale", "", "--export-scale : the scale must be"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // Fresh overrides for each row, so a value set by one mistake cannot be hidden by or blamed on
    // another.
    ConstOverrides o;
    const std::string message = apply(o, c.flag, c.value);
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_EQ(message.find(secret), std::string::npos) << message;
    EXPECT_TRUE(o.fontServerUrl.empty() && o.adsServerUrl.empty() && o.probeUrl.empty() && o.catalogPassPhrase.empty());
    // Zero is the scale of untouched overrides, so a refused "5" must leave 0 and not a clamped 4.
    EXPECT_EQ(o.exportScale, 0);
  }
}

}  // namespace
}  // namespace letrova
