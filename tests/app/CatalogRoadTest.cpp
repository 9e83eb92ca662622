// The road of a template on the demo content, in the real executable, through taps only: catalog-online.txt with
// the content server running (the home catalog and its thumbnails, see-more and back, a template downloaded with
// visible progress and opened, a background, a frame and a sticker from their pickers, leaving without saving), then
// catalog-offline.txt in the same home folder with no server (thumbnails from the cache, the downloaded template
// opens). Checked in the dumps.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/app/ScenarioRun.h"
#include "tests/platform/net/ContentServerProcess.h"

namespace letrova::test {
namespace {

namespace fs = std::filesystem;

class CatalogRoadTest : public ScenarioRun {
 protected:
  CatalogRoadTest() : ScenarioRun({"catalog-online.txt", "catalog-offline.txt"}) {}

  // Every node of a dump below node, depth first.
  static void walk(const Json& node, const std::function<void(const Json&)>& visit) {
    visit(node);
    for (const Json& c : node["children"]) walk(c, visit);
  }
  // The fields of the first component of a type on the node at a path in a dump.
  static Json fieldsAt(const Json& root, const std::string& path, const std::string& type) {
    Json found;
    walk(root, [&](const Json& n) {
      if (n["path"] != path || !found.is_null()) return;
      for (const Json& c : n["components"]) {
        if (c["type"] == type) found = c["fields"];
      }
    });
    if (found.is_null()) throw std::runtime_error("no " + type + " at " + path);
    return found;
  }
  static bool activeAt(const Json& root, const std::string& path) {
    bool active = false;
    walk(root, [&](const Json& n) {
      if (n["path"] == path) active = n["activeSelf"];
    });
    return active;
  }
  // The texts of the main text view of every text layer in a dump of the canvas.
  static std::vector<std::string> layerTexts(const Json& canvas) {
    std::vector<std::string> texts;
    walk(canvas, [&](const Json& n) {
      if (n["name"] != "MainText") return;
      for (const Json& c : n["components"]) {
        if (c["type"] == "TextView") texts.push_back(c["fields"]["text"]);
      }
    });
    return texts;
  }
  std::string texture(const Json& root, const std::string& path) const {
    const Json t = fieldsAt(root, path, "ImageView")["texture"];
    return t.is_null() ? "" : t.get<std::string>();
  }
};

const std::string kRow = "mainScreenCanvas/androidScroll/ListContent/TemplateRows/Love/Templates/Content/";
const std::string kCard = kRow + "[Row] Data_1/Card";

TEST_F(CatalogRoadTest, OnlineThenOfflineThroughTaps) {
  // The demo content, and the server sending the tapped template's package slowly, so its progress shows.
  const fs::path content = generateContent();
  ContentServerProcess server({"--root", content.string(), "--port", "0", "--log", (folder / "server.log").string(),
                               "--fault", "/uploads/android/home_contents/love_forever.zip:bytesPerSecond=100000"});
  const Result online = runScript("catalog-online.txt", contentAddresses(server.baseUrl() + "/"));
  ASSERT_EQ(online.exitCode, 0) << online.err;

  // The home rows, with their thumbnails.
  const Json rows = dump("rows.json");
  EXPECT_EQ(texture(rows, kRow + "[Row] Data_0/Card/Picture"), "love_sweetheart.png");
  EXPECT_EQ(texture(rows, kCard + "/Picture"), "love_forever.png");
  EXPECT_TRUE(activeAt(rows, kCard + "/Lock"));
  EXPECT_FALSE(activeAt(rows, kCard + "/Progress"));

  // See all: the category's full-screen list.
  const Json seeAll = dump("see-all.json");
  EXPECT_TRUE(activeAt(seeAll, "mainScreenCanvas/FullScreenLists/Lists/Love"));
  EXPECT_EQ(texture(seeAll, "mainScreenCanvas/FullScreenLists/Lists/Love/Templates/Content/[Row] Data_0/Right/Picture"),
            "love_forever.png");
  EXPECT_FALSE(activeAt(dump("back.json"), "mainScreenCanvas/FullScreenLists")) << "back closes the list";

  // The first tap: the progress on the card; then the template on the device.
  const Json progress = dump("progress.json");
  EXPECT_TRUE(activeAt(progress, kCard + "/Progress"));
  EXPECT_FALSE(activeAt(progress, kCard + "/Lock"));
  const std::string percent = fieldsAt(progress, kCard + "/Progress/Percent", "TextView")["text"];
  EXPECT_EQ(percent.substr(percent.size() - 2), " %") << percent;
  const Json downloaded = dump("downloaded.json");
  EXPECT_FALSE(activeAt(downloaded, kCard + "/Progress"));
  EXPECT_FALSE(activeAt(downloaded, kCard + "/Lock"));
  const fs::path templates = folder / ".home/.local/share/letrova/cacheFile/TAMPLATES";
  EXPECT_TRUE(fs::exists(templates / "love_forever/item_data.xml"));
  EXPECT_FALSE(fs::exists(templates / "love_forever.zip"));

  // The next tap: the canvas with the template's background, frame, sticker and texts in their fonts.
  const Json canvas = dump("template.json");
  EXPECT_EQ(texture(canvas, "EditingScreen/CaptureObject/bgParent"), "bg_starry_night.png");
  EXPECT_EQ(texture(canvas, "EditingScreen/CaptureObject/frameImg"), "frame_golden_classic.png");
  EXPECT_EQ(texture(canvas, "EditingScreen/CaptureObject/videoArea/Frame/rawImg"), "sticker_hearts_pair.png");
  EXPECT_EQ(layerTexts(canvas), (std::vector<std::string>{"Forever", "Emma"}));
  EXPECT_EQ(
      fieldsAt(canvas, "EditingScreen/CaptureObject/videoArea/Forever/TextStack/Face/MainText", "TextView")["font"],
      "DancingScript-Bold");

  // The pickers: the third background, the fourth frame, the first party sticker.
  const Json picked = dump("picked.json");
  EXPECT_EQ(texture(picked, "EditingScreen/CaptureObject/bgParent"), "bg_confetti.png");
  EXPECT_NE(texture(picked, "EditingScreen/CaptureObject/frameImg"), "frame_golden_classic.png");
  int stickers = 0;
  walk(picked, [&](const Json& n) { stickers += n["name"] == "Frame"; });
  EXPECT_EQ(stickers, 2) << "the template's sticker and the picked one";

  // Left without saving: the editor closed on an empty canvas.
  const Json left = dump("left.json");
  EXPECT_FALSE(left["activeSelf"].get<bool>());
  int layers = -1;
  walk(left, [&](const Json& n) {
    if (n["path"] == "EditingScreen/CaptureObject/videoArea") layers = static_cast<int>(n["children"].size()) - 1;
  });
  EXPECT_EQ(layers, 0) << "the base node alone";

  // Offline, in the same home: the thumbnails from the cache and the downloaded template opens.
  const Result offline = runScript(
      "catalog-offline.txt", {"--content-url", "http://127.0.0.1:9/", "--probe-url", "http://127.0.0.1:9/index.html"});
  ASSERT_EQ(offline.exitCode, 0) << offline.err;
  const Json offlineRows = dump("offline-rows.json");
  EXPECT_EQ(texture(offlineRows, kCard + "/Picture"), "love_forever.png");
  EXPECT_FALSE(activeAt(offlineRows, kCard + "/Lock"));
  EXPECT_EQ(layerTexts(dump("offline-template.json")), (std::vector<std::string>{"Forever", "Emma"}));
}

}  // namespace
}  // namespace letrova::test
