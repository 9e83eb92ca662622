// The readers of the cached picker catalogs on the real screens: every picker filled in its order, a malformed
// catalog skipped on its own, the sticker tabs and their lists, and the per-letter colour sets of the packaged list.

#include "catalog/CatalogReading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/CatalogFiles.h"
#include "catalog/ScrollingData.h"
#include "catalog/setBgButton.h"
#include "platform/controls/Toggle.h"
#include "platform/formats/FileIo.h"
#include "platform/formats/JsonReader.h"
#include "platform/views/TextView.h"
#include "platform/workers/WorkerPool.h"
#include "shell/Const.h"
#include "tests/platform/workers/WorkerGate.h"
#include "tests/gestures/EditorApp.h"

namespace letrova::test {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Ends in a slash; the helpers and tests append the rest of the node path directly.
const std::string kPanels = "/EditingScreen/Overlays/Panels/";

class CatalogReadingTest : public ::testing::Test {
 protected:
  // The app has no network here: its start-up reads nothing, and the test calls the reader itself.
  CatalogReadingTest() { editor.frames(2); }
  void cache(const char* folder, const char* name, const std::string& json) {
    const std::string& root = Const::appDataStorePath(editor.app.scene());
    fs::create_directories(root + folder);
    writeWholeFile(root + folder + "/" + name, asBytes(json));
  }
  ScrollingData& picker(const std::string& path) { return *editor.at(kPanels + path).getComponent<ScrollingData>(); }
  CatalogReading& reading() { return editor.editor->part<CatalogReading>(); }
  bool logged(const std::string& text) const {
    for (const std::string& line : editor.log) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  EditorApp editor;
};

TEST_F(CatalogReadingTest, EveryPickerFillsAndAMalformedCatalogSkipsOnlyItself) {
  cache("/BG_IMAGES_JSON", "bgimages.json", R"({"BG_IMAGES": [{"image": "a.png"}, {"image": "b.png"}]})");
  cache("/FRAME_IMAGES_JSON", "frameimages.json", "{\"FRAME_IMAGES\": [\n  {\"image\": \"f.png\"\n]}");
  // Two tabs share the name "Love", and the contents add a "LOVE" that matches neither, so this
  // covers both duplicate names and exact matching.
  cache("/STICKER_IMAGES_CAT_JSON", "stickercategory.json",
        R"({"STICKERS_IMAGES": [{"name": "Love"}, {"name": "stars"}, {"name": "Love"}]})");
  cache("/STICKER_IMAGES_CONTENT_JSON", "stickercontent.json", R"({"STICKERS_CAT_IMAGE": [
    {"category": "Love", "image": "heart.png"}, {"category": "LOVE", "image": "shout.png"},
    {"category": "stars", "image": "star.png"}, {"category": "Love", "image": "rose.png"}]})");
  cache("/PATTERN_IMAGES_JSON", "patternimages.json",
        R"({"PATTERN_IMAGES": [{"image": "p1.png"}, {"image": "p2.png"}]})");
  reading().ReadingJSON();
  editor.frames(1);

  const std::string bg = Const::bg_images_path();
  EXPECT_EQ(picker("BGPopup/BackgroundPicker").BG_urlPath, (Strings{bg + "a.png", bg + "b.png"}));
  // The bad catalog leaves its picker empty; the file is not taken up to the point of the error.
  EXPECT_TRUE(picker("FramePopup/FramePicker").BG_urlPath.empty());
  EXPECT_TRUE(logged("frameimages.json") && logged("line 3")) << "the bad file and its place are named";

  // The tabs: made in catalog order, the first one on, titled in upper case, each with its own list.
  ASSERT_EQ(reading().stickerContentList.size(), 3u);
  const char* names[] = {"Love", "stars", "Love"};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The same index i selects the tab and its expected name. Names alone could not tell the two
    // "Love" tabs apart.
    Node& tab = *reading().stickerContentList[i];
    EXPECT_EQ(tab.name(), names[i]);
    EXPECT_EQ(tab.getComponent<Toggle>()->isOn(), i == 0);
    const setBgButton& button = *tab.getComponent<setBgButton>();
    // Only the visible title is put in upper case. The node name and the list name derived from it
    // keep the catalog's spelling, so tab 1 is "stars" with the title "STARS" and the list
    // "stars_ContentScroll".
    EXPECT_EQ(button.catName->text(), i == 1 ? "STARS" : "LOVE");
    EXPECT_EQ(button.cat_ScrollerObject->name(), std::string(names[i]) + "_ContentScroll");
    // The active list follows the toggle: one tab is on at first, and just its list is shown.
    EXPECT_EQ(button.cat_ScrollerObject->activeSelf(), i == 0);
  }
  // Follows a tab to its button, from there to the list object the button holds, and returns a
  // copy of that list's addresses.
  const auto stickers = [&](std::size_t i) {
    return reading()
        .stickerContentList[i]
        ->getComponent<setBgButton>()
        ->cat_ScrollerObject->getComponent<ScrollingData>()
        ->BG_urlPath;
  };
  const std::string s = Const::sticker_contentImg_path();
  EXPECT_EQ(stickers(0), (Strings{s + "heart.png", s + "rose.png"})) << "the first Love takes them; LOVE is dropped";
  EXPECT_EQ(stickers(1), (Strings{s + "star.png"}));
  // The duplicate tab still gets a list of its own, which stays empty because the first tab of
  // that name took both stickers.
  EXPECT_TRUE(stickers(2).empty());

  // The pattern list after the bad frame catalog: the readers after it ran.
  EXPECT_EQ(editor.at(kPanels + "PatternPopup/PatternList/patternItemParent").children().size(), 2u);
}

TEST_F(CatalogReadingTest, ColourSetsComeFromThePackagedList) {
  // The expectation is read from the packaged file itself, so adding a set there needs no change
  // here as long as the first set stays.
  const Json list = JsonReader::parseFile(LETROVA_SOURCE_DIR "/screens/assets/seperatecolor.json");
  const Json& sets = JsonReader::arrayOf(list, "BG_IMAGES");
  std::vector<setBgButton*> buttons;
  // ReadingJSON() is not called in this test: the buttons have to be there after the fixture's two
  // frames.
  for (Node* child : editor.at(kPanels + "FontColorPopup/ColourSets/Content").children()) {
    buttons.push_back(child->getComponent<setBgButton>());
  }
  // Both asserts guard what follows: equal sizes keep sets[i] in range in the loop, and a
  // non-empty list is needed for buttons[0].
  ASSERT_EQ(buttons.size(), sets.size());
  ASSERT_FALSE(buttons.empty());
  EXPECT_EQ(buttons[0]->seperateColor,
            (std::vector<Color>{*Color::parse("#E53935"), *Color::parse("#FDD835"), *Color::parse("#1E88E5")}));
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const std::string set = sets[i].get<std::string>();
    // A set is one string with commas between its colours, so n commas mean n + 1 colours: the
    // three colours expected of the first button come from a string with two commas.
    EXPECT_EQ(buttons[i]->seperateColor.size(), static_cast<std::size_t>(std::count(set.begin(), set.end(), ',') + 1))
        << set;
  }
}

// The same screens with a worker pool, as the app has: the files are read on a worker, and the pickers fill when
// the reading is handed back.
class CatalogReadingOnWorkersTest : public CatalogReadingTest {
 protected:
  CatalogReadingOnWorkersTest() { editor.app.scene().services().set<WorkerPool>(&pool); }
  ~CatalogReadingOnWorkersTest() override { editor.app.scene().services().set<WorkerPool>(nullptr); }

  void cacheAll() {
    // Larger than the files read at once, by trailing blanks.
    cache("/BG_IMAGES_JSON", "bgimages.json",
          R"({"BG_IMAGES": [{"image": "a.png"}, {"image": "b.png"}]})" +
              std::string(CatalogFiles::kReadAtOnceBytes + 1, ' '));
    cache("/FRAME_IMAGES_JSON", "frameimages.json", "{\"FRAME_IMAGES\": [\n  {\"image\": \"f.png\"\n]}");
    cache("/STICKER_IMAGES_CAT_JSON", "stickercategory.json",
          R"({"STICKERS_IMAGES": [{"name": "Love"}, {"name": "stars"}, {"name": "Love"}]})");
    cache("/STICKER_IMAGES_CONTENT_JSON", "stickercontent.json", R"({"STICKERS_CAT_IMAGE": [
      {"category": "Love", "image": "heart.png"}, {"category": "stars", "image": "star.png"},
      {"category": "Love", "image": "rose.png"}]})");
    cache("/PATTERN_IMAGES_JSON", "patternimages.json",
          R"({"PATTERN_IMAGES": [{"image": "p1.png"}, {"image": "p2.png"}]})");
  }
  const Strings& stickers(std::size_t i) {
    return reading()
        .stickerContentList[i]
        ->getComponent<setBgButton>()
        ->cat_ScrollerObject->getComponent<ScrollingData>()
        ->BG_urlPath;
  }

  WorkerPool pool{editor.app, 1};
};

TEST_F(CatalogReadingOnWorkersTest, ThePickersFillWhenTheReadingIsHandedBack) {
  cacheAll();
  reading().ReadingJSON();
  EXPECT_TRUE(picker("BGPopup/BackgroundPicker").BG_urlPath.empty()) << "nothing before the hand-back";
  EXPECT_TRUE(reading().stickerContentList.empty());
  EXPECT_FALSE(logged("frameimages.json")) << "the worker writes no line to the app's log";

  ASSERT_TRUE(pool.settle(30.0));
  const std::string bg = Const::bg_images_path();
  EXPECT_EQ(picker("BGPopup/BackgroundPicker").BG_urlPath, (Strings{bg + "a.png", bg + "b.png"}));
  EXPECT_TRUE(picker("FramePopup/FramePicker").BG_urlPath.empty());
  EXPECT_TRUE(logged("frameimages.json") && logged("line 3")) << "the bad file and its place are named";
  ASSERT_EQ(reading().stickerContentList.size(), 3u);
  EXPECT_EQ(reading().stickerContentList[1]->name(), "stars");
  const std::string s = Const::sticker_contentImg_path();
  EXPECT_EQ(stickers(0), (Strings{s + "heart.png", s + "rose.png"}));
  EXPECT_EQ(stickers(1), (Strings{s + "star.png"}));
  EXPECT_TRUE(stickers(2).empty());
  // The pattern list, made after the hand-back.
  EXPECT_EQ(editor.at(kPanels + "PatternPopup/PatternList/patternItemParent").children().size(), 2u);
}

// A second call while the first reading is still queued: the pickers are filled and the tabs made once.
TEST_F(CatalogReadingOnWorkersTest, ALaterCallSupersedesAReadingUnderWay) {
  cacheAll();
  WorkerGate gate;
  WorkerJob<int> blocker = pool.run([&gate] {
    gate.pass();
    return 0;
  });
  reading().ReadingJSON();
  editor.frames(1);
  reading().ReadingJSON();
  gate.release();
  ASSERT_TRUE(pool.settle(30.0));
  EXPECT_EQ(picker("BGPopup/BackgroundPicker").BG_urlPath.size(), 2u);
  EXPECT_EQ(reading().stickerContentList.size(), 3u);
}

}  // namespace
}  // namespace letrova::test
