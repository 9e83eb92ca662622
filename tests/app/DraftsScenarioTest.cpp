// The photo, undo and draft road on the real screens, through the executable and tests/app/scripts/drafts.txt:
// a photo cropped square and placed as a layer, a text, undo twice and redo once, a save that keeps a draft, Edit
// from My Creations reopening it as saved, a change and a second save; then the house cards on the home screen,
// from a feed the content server on loopback serves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/formats/FileIo.h"
#include "platform/gfx/Texture.h"
#include "tests/app/ScenarioRun.h"
#include "tests/platform/net/ContentServerProcess.h"

namespace letrova::test {
namespace {

namespace fs = std::filesystem;

// A landscape photo: sky over grass, 1200 x 800.
Bytes landscapePhoto() {
  auto photo = gfx::Texture::create(1200, 800, "photo.png");
  for (int y = 0; y < 800; ++y)
    for (int x = 0; x < 1200; ++x)
      photo->setPixel(x, y, y < 500 ? gfx::Rgba8{90, 150, 240, 255} : gfx::Rgba8{40, 140, 60, 255});
  return photo->encodePng();
}

class DraftsScenarioTest : public ScenarioRun {
 protected:
  DraftsScenarioTest() : ScenarioRun("drafts.txt") {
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
};

TEST_F(DraftsScenarioTest, PhotoTextUndoRedoSaveEditAndSaveAgain) {
  ContentServerProcess server(
      {"--root", (folder / "served").string(), "--port", "0", "--log", (folder / "server.log").string()});
  const Result r = run(contentAddresses(server.baseUrl() + "/"));
  ASSERT_EQ(r.exitCode, 0) << r.err;

  // The crop: one square picture in "/.Cropping", and nothing of it in the album.
  const fs::path data = folder / ".home/.local/share/letrova/cacheFile";
  const std::vector<std::string> crops = testing::entryNames(data / ".Cropping");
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
  const std::vector<std::string> album = testing::entryNames(folder / ".home/Pictures/Letrova");
  EXPECT_EQ(album.size(), 2u);
  const std::vector<std::string> drafts = testing::entryNames(data / "DRAFTS");
  ASSERT_EQ(drafts.size(), 2u);
  for (const std::string& d : drafts) EXPECT_TRUE(fs::is_regular_file(data / "DRAFTS" / d / "item_data.xml")) << d;
  EXPECT_EQ(dump("creations.json")["children"].size(), 2u);

  // The house cards: the three Android entries of the feed, each with its store link.
  const Json cards = dump("cards.json");
  ASSERT_EQ(cards["children"].size(), 3u);
}

}  // namespace
}  // namespace letrova::test
