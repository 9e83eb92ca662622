#include "shell/ConfigurationFlags.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace letrova {
namespace {

namespace fs = std::filesystem;

class ConfigurationFlagsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::path(::testing::TempDir()) / ("flags-" + std::to_string(::getpid()));
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  std::string writeFile(const std::string& name, const std::string& text) {
    const fs::path p = m_dir / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }

  fs::path m_dir;
};

TEST_F(ConfigurationFlagsTest, TakesItsFlagsAndLeavesTheRestInOrder) {
  const std::string key = writeFile("key", "4444555566667777\n");
  std::vector<std::string> args = {"--headless",   "--content-url", "http://127.0.0.1:5000", "--script",
                                   "run.txt",      "--font-url",    "http://127.0.0.1:5001/f/", "--ads-url",
                                   "file:///srv/ads", "--probe-url", "http://127.0.0.1:5000/ping",
                                   "--catalog-key-file", key};
  const ConstOverrides o = ConfigurationFlags::take(args);
  EXPECT_EQ(args, (std::vector<std::string>{"--headless", "--script", "run.txt"}));
  EXPECT_EQ(o.serverUrl, "http://127.0.0.1:5000/");      // the final "/" is added
  EXPECT_EQ(o.fontServerUrl, "http://127.0.0.1:5001/f/");
  EXPECT_EQ(o.adsServerUrl, "file:///srv/ads/");
  EXPECT_EQ(o.probeUrl, "http://127.0.0.1:5000/ping");   // a probe address is used as given
  EXPECT_EQ(o.catalogPassPhrase, "4444555566667777");    // without its line end
}

TEST_F(ConfigurationFlagsTest, NoFlagsSetNothing) {
  std::vector<std::string> args = {"--headless", "doc", "x.xml"};
  const ConstOverrides o = ConfigurationFlags::take(args);
  EXPECT_EQ(args.size(), 3u);
  EXPECT_TRUE(o.serverUrl.empty() && o.fontServerUrl.empty() && o.adsServerUrl.empty() && o.probeUrl.empty() &&
              o.catalogPassPhrase.empty());
}

// Each mistake fails with a message that names the flag and what is wrong, and never shows the key.
TEST_F(ConfigurationFlagsTest, MistakesAreNamed) {
  const std::string secret = "8888999900001111";
  const std::string twoLines = writeFile("two-lines", secret + "\n" + secret + "\n");
  const std::string blank = writeFile("blank", " \n\n");
  const std::string missing = (m_dir / "no-such-key").string();
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--content-url"}, "--content-url needs a value"},
      {{"--probe-url", ""}, "--probe-url needs a value"},
      {{"--font-url", "127.0.0.1:5000/"}, "--font-url 127.0.0.1:5000/: the address must begin with http://"},
      {{"--ads-url", "ftp://host/"}, "--ads-url ftp://host/: the address must begin"},
      {{"--content-url", "http://a/", "--content-url", "http://b/"}, "--content-url is given more than once"},
      {{"--catalog-key-file", missing}, "--catalog-key-file " + missing + ": cannot read the file"},
      {{"--catalog-key-file", blank}, "--catalog-key-file " + blank + ": the file holds no key"},
      {{"--catalog-key-file", twoLines}, "--catalog-key-file " + twoLines + ": the key must be one line"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    try {
      ConfigurationFlags::take(args);
      ADD_FAILURE() << "accepted: " << c.args.front();
    } catch (const std::invalid_argument& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
      EXPECT_EQ(what.find(secret), std::string::npos) << what;
    }
  }
}

} // namespace
} // namespace letrova
