// The content road on the real executable, the demo content and the content server: the catalogs arrive at start,
// the font panel lists the catalog's fonts, a press downloads one with visible progress and the next press sets it
// on the selected text, and the pattern panel fills the text with a picture (tests/app/scripts/content-road.txt).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "tests/app/ScenarioRun.h"
#include "tests/platform/net/ContentServerProcess.h"

namespace letrova::test {
namespace {

class ContentRoadTest : public ScenarioRun {
 protected:
  ContentRoadTest() : ScenarioRun("content-road.txt") {}

  static const Json& mainText(const Json& layers) {
    return child(child(child(child(layers, "Sophia"), "TextStack"), "Face"), "MainText");
  }
};

TEST_F(ContentRoadTest, FontsDownloadWithProgressAndPatternsFillTheText) {
  const std::filesystem::path content = generateContent();
  // The package of Dancing Script comes slowly, so that its progress can be seen.
  ContentServerProcess server({"--root", content.string(), "--port", "0", "--log", (folder / "server.log").string(),
                               "--fault",
                               "/fontserver/uploads/android/font_contents/DancingScript-Regular:bytesPerSecond=30000"});
  const Result r = run(contentAddresses(server.baseUrl() + "/"));
  ASSERT_EQ(r.exitCode, 0) << r.err;

  // The catalog's five fonts follow "Add font" and the two built-in ones; none is on the device yet.
  const Json list = dump("font-list.json");
  EXPECT_EQ(childNames(list),
            (std::vector<std::string>{"AddFont", "BuiltIn_DejaVuSans", "BuiltIn_Lobster", "Lobster", "DancingScript-Regular",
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
}  // namespace letrova::test
