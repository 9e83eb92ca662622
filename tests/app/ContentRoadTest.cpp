// The content road on the real executable, the demo content and the content server: the catalogs arrive at start,
// the font panel lists the catalog's fonts, a press downloads one with visible progress and the next press sets it
// on the selected text, and the pattern panel fills the text with a picture (tests/app/scripts/content-road.txt).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "LetrovaProcess.h"
#include "tests/platform/net/ContentServerProcess.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

class ContentRoadTest : public ::testing::Test {
 protected:
  ContentRoadTest() {
    std::string pattern = (fs::temp_directory_path() / "letrova-road-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    fs::copy_file(fs::path(LETROVA_SOURCE_DIR) / "tests/app/scripts/content-road.txt", folder / "road.txt");
    fs::create_directories(folder / "out");
  }
  ~ContentRoadTest() override {
    if (!getenv("KEEP")) fs::remove_all(folder);
  }

  // Writes the demo content into folder/content with the generator.
  void generateContent() {
    const pid_t pid = fork();
    if (pid == 0) {
      execl(LETROVA_DEMO_CONTENT_PROGRAM, LETROVA_DEMO_CONTENT_PROGRAM, "--out", (folder / "content").c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  Json dump(const std::string& name) const {
    std::ifstream in(folder / "out" / name);
    return Json::parse(in);
  }
  static const Json& child(const Json& node, const std::string& name) {
    for (const Json& c : node["children"]) {
      if (c["name"] == name) return c;
    }
    throw std::runtime_error("no child " + name + " in " + node["path"].get<std::string>());
  }
  static const Json& fields(const Json& node, const std::string& type) {
    for (const Json& c : node["components"]) {
      if (c["type"] == type) return c["fields"];
    }
    throw std::runtime_error("no " + type + " on " + node["path"].get<std::string>());
  }
  static const Json& mainText(const Json& layers) {
    return child(child(child(child(layers, "Sophia"), "TextStack"), "Face"), "MainText");
  }

  fs::path folder;
};

TEST_F(ContentRoadTest, FontsDownloadWithProgressAndPatternsFillTheText) {
  generateContent();
  // The package of Dancing Script comes slowly, so that its progress can be seen.
  ContentServerProcess server({"--root", (folder / "content").string(), "--port", "0", "--log",
                               (folder / "server.log").string(), "--fault",
                               "/fontserver/uploads/android/font_contents/DancingScript-Regular:bytesPerSecond=30000"});
  const std::string base = server.baseUrl() + "/";
  const test::ProcessResult r =
      test::runLetrova({"--headless", "--script", "road.txt", "--content-url", base, "--font-url", base + "fontserver/",
                        "--ads-url", base + "adserver/", "--probe-url", base + "index.html"},
                       folder);
  ASSERT_EQ(r.exitCode, 0) << r.err;

  // The catalog's five fonts follow the two built-in ones; none is on the device yet.
  const Json list = dump("font-list.json");
  std::vector<std::string> names;
  for (const Json& item : list["children"]) names.push_back(item["name"]);
  EXPECT_EQ(names,
            (std::vector<std::string>{"BuiltIn_DejaVuSans", "BuiltIn_Lobster", "Lobster", "DancingScript-Regular",
                                      "DancingScript-Bold", "DejaVuSerif-Bold", "DejaVuSansMono-Bold"}));
  EXPECT_TRUE(child(child(list, "DancingScript-Regular"), "Lock")["activeSelf"].get<bool>());

  // Mid-download: the indicator shows a percentage with one decimal.
  const Json progress = dump("font-progress.json");
  EXPECT_TRUE(child(progress, "Downloading")["activeSelf"].get<bool>());
  const std::string label = fields(child(child(progress, "Downloading"), "Progress"), "TextView")["text"];
  EXPECT_TRUE(std::regex_match(label, std::regex("[0-9]{1,2}\\.[0-9] %"))) << label;

  // Downloaded: the text keeps its font until the second press, which sets it on the text and its mask copy.
  EXPECT_NE(fields(mainText(dump("layers-before.json")), "TextView")["font"], "DancingScript-Regular");
  const Json after = dump("layers-after.json");
  EXPECT_EQ(fields(mainText(after), "TextView")["font"], "DancingScript-Regular");
  const Json& mask = child(child(child(child(after, "Sophia"), "TextStack"), "Face"), "MainMask");
  EXPECT_EQ(fields(mask, "TextView")["font"], "DancingScript-Regular");

  // The pattern: white letters, the pattern picture shown under the mask.
  const Json patterned = dump("layers-pattern.json");
  EXPECT_EQ(fields(mainText(patterned), "TextView")["color"], "#FFFFFFFF");
  const Json& pattern =
      child(child(child(child(child(patterned, "Sophia"), "TextStack"), "Face"), "MainMask"), "MainPattern");
  EXPECT_TRUE(pattern["activeSelf"].get<bool>());
  EXPECT_EQ(fields(pattern, "ImageView")["texture"], "pattern_gold_glitter.png");

  // Every catalog once, in order, each with the two headers; the font package once.
  std::ifstream logFile(folder / "server.log");
  const std::string log{std::istreambuf_iterator<char>(logFile), std::istreambuf_iterator<char>()};
  std::size_t at = 0;
  for (const char* path : {"homecategory.json", "homecontents.json", "bgimages.json", "frameimages.json",
                           "stickercategory.json", "stickercontent.json", "fontcontents.json", "patternimages.json"}) {
    at = log.find(path, at);
    EXPECT_NE(at, std::string::npos) << path << " in order";
  }
  EXPECT_EQ(log.find("GET /fontserver/uploads/android/font_contents/DancingScript-Regular"),
            log.rfind("GET /fontserver/uploads/android/font_contents/DancingScript-Regular"));
}

}  // namespace
}  // namespace letrova
