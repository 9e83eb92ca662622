// The photo, undo and draft road on the real screens, through the executable and tests/app/scripts/drafts.txt:
// a photo cropped square and placed as a layer, a text, undo twice and redo once, a save that keeps a draft, Edit
// from My Creations reopening it as saved, a change and a second save; then the house cards on the home screen,
// from a feed the content server on loopback serves.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LetrovaProcess.h"
#include "platform/formats/FileIo.h"
#include "platform/gfx/Texture.h"
#include "tests/platform/net/ContentServerProcess.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// A landscape photo: sky over grass, 1200 x 800.
Bytes landscapePhoto() {
  auto photo = gfx::Texture::create(1200, 800, "photo.png");
  for (int y = 0; y < 800; ++y)
    for (int x = 0; x < 1200; ++x)
      photo->setPixel(x, y, y < 500 ? gfx::Rgba8{90, 150, 240, 255} : gfx::Rgba8{40, 140, 60, 255});
  return photo->encodePng();
}

class DraftsScenarioTest : public ::testing::Test {
 protected:
  DraftsScenarioTest() {
    std::string pattern = (fs::temp_directory_path() / "letrova-drafts-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    fs::copy_file(fs::path(LETROVA_SOURCE_DIR) / "tests/app/scripts/drafts.txt", folder / "drafts.txt");
    fs::create_directories(folder / "out");
    writeWholeFile(folder / "photo.png", landscapePhoto());
    // The advertisement server: a feed with three cards for this app, one for another platform.
    const fs::path ads = folder / "served/adserver";
    fs::create_directories(ads / "json");
    fs::create_directories(ads / "upload");
    writeWholeFile(ads / "json/customad1.json", asBytes(R"({"customads": [{"com.letrova.app": [
      {"platform": "android", "url": "market://details?id=com.one", "image": "one.png"},
      {"platform": "ios", "url": "market://details?id=com.two", "image": "two.png"},
      {"platform": "android", "url": "market://details?id=com.three", "image": "three.png"},
      {"platform": "android", "url": "market://details?id=com.four", "image": "four.png"}]}]})"));
    for (const char* card : {"one.png", "two.png", "three.png", "four.png"})
      writeWholeFile(ads / "upload" / card, gfx::Texture::create(600, 300)->encodePng());
    writeWholeFile(folder / "served/index.html", asBytes("<html></html>"));
  }
  ~DraftsScenarioTest() override { fs::remove_all(folder); }

  Json dump(const std::string& name) const {
    std::ifstream in(folder / "out" / name);
    return Json::parse(in);
  }
  static std::vector<std::string> childNames(const Json& node) {
    std::vector<std::string> names;
    for (const Json& c : node["children"]) names.push_back(c["name"]);
    return names;
  }
  static const Json& child(const Json& node, const std::string& name) {
    for (const Json& c : node["children"])
      if (c["name"] == name) return c;
    throw std::runtime_error("no child " + name + " in " + node["path"].get<std::string>());
  }
  static std::vector<std::string> files(const fs::path& dir) {
    std::vector<std::string> names;
    if (fs::is_directory(dir))
      for (const auto& item : fs::directory_iterator(dir)) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder;
};

TEST_F(DraftsScenarioTest, PhotoTextUndoRedoSaveEditAndSaveAgain) {
  ContentServerProcess server({"--root", (folder / "served").string(), "--port", "0", "--log",
                               (folder / "server.log").string()});
  const std::string base = server.baseUrl() + "/";
  const test::ProcessResult run =
      test::runLetrova({"--headless", "--script", (folder / "drafts.txt").string(), "--content-url", base,
                        "--font-url", base + "fontserver/", "--ads-url", base + "adserver/", "--probe-url",
                        base + "index.html"},
                       folder);
  ASSERT_EQ(run.exitCode, 0) << run.err;

  // The crop: one square picture in "/.Cropping", and nothing of it in the album.
  const fs::path data = folder / ".home/.local/share/letrova/cacheFile";
  const std::vector<std::string> crops = files(data / ".Cropping");
  ASSERT_EQ(crops.size(), 1u);
  const auto crop = gfx::Texture::loadFile(data / ".Cropping" / crops[0]);
  EXPECT_EQ(crop->width(), crop->height());
  EXPECT_EQ(crops[0].rfind("crop_watermark_", 0), 0u);

  // Edited: the photo layer and the text; undo twice leaves the photo; redo brings the text back where it was
  // typed, before the drag.
  const Json edited = dump("edited.json");
  EXPECT_EQ(childNames(edited), (std::vector<std::string>{"base", "img", "Anna"}));
  EXPECT_EQ(childNames(dump("undone.json")), (std::vector<std::string>{"base", "img"}));
  const Json redone = dump("redone.json");
  ASSERT_EQ(childNames(redone), (std::vector<std::string>{"base", "img", "Anna"}));
  EXPECT_NE(child(redone, "Anna")["rect"]["anchoredPosition"], child(edited, "Anna")["rect"]["anchoredPosition"]);

  // The save kept a draft; Edit reopened it as it was saved (same layers, same places).
  const Json reopened = dump("reopened.json");
  ASSERT_EQ(childNames(reopened).size(), 3u);
  EXPECT_EQ(childNames(reopened)[2], "Anna");
  EXPECT_EQ(child(reopened, "Anna")["rect"]["anchoredPosition"], child(redone, "Anna")["rect"]["anchoredPosition"]);
  EXPECT_EQ(reopened["children"][1]["rect"]["sizeDelta"], child(redone, "img")["rect"]["sizeDelta"]);

  // Two saves: two pictures in the album, each with its draft, both in My Creations.
  const std::vector<std::string> album = files(folder / ".home/Pictures/Letrova");
  EXPECT_EQ(album.size(), 2u);
  const std::vector<std::string> drafts = files(data / "DRAFTS");
  ASSERT_EQ(drafts.size(), 2u);
  for (const std::string& d : drafts) EXPECT_TRUE(fs::is_regular_file(data / "DRAFTS" / d / "item_data.xml")) << d;
  EXPECT_EQ(dump("creations.json")["children"].size(), 2u);

  // The house cards: the three Android entries of the feed, each with its store link.
  const Json cards = dump("cards.json");
  ASSERT_EQ(cards["children"].size(), 3u);
}

}  // namespace
}  // namespace letrova
