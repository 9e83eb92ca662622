// The home catalog controller: its start-up (the list variant shown, the splash hidden after five seconds), the
// home rows and full-screen lists built from the cached home catalogs, and see-more.

#include "catalog/TamplateData.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hub/layerCreator.h"
#include "catalog/CatalogFiles.h"
#include "catalog/CategoryListReturn.h"
#include "catalog/ScrollingData.h"
#include "platform/formats/FileIo.h"
#include "platform/scene/Log.h"
#include "platform/views/TextView.h"
#include "platform/workers/WorkerPool.h"
#include "shell/Const.h"
#include "tests/platform/workers/WorkerGate.h"

#include "platform/scene/App.h"
#include "platform/scene/Node.h"
#include "platform/screen/ScreenLoader.h"

namespace letrova {
namespace {

// The two lists start out the opposite way round from what the test expects, so the checks pass
// only if start-up really swaps them.
constexpr const char* kScene = R"(
<screen>
  <node name="mainScreenCanvas">
    <node name="androidScroll" active="false"/>
    <node name="iosScroll"/>
    <node name="splashScreen"/>
    <TamplateData splashScreen="splashScreen" androidScroll="androidScroll" iosScroll="iosScroll"/>
  </node>
</screen>)";

class TamplateDataTest : public ::testing::Test {
 protected:
  TamplateDataTest() {
    // The component type has to be registered before the load, which creates it from the tag of
    // the same name.
    app.registry().registerComponent<TamplateData>("TamplateData");
    ScreenLoader(app.scene(), std::filesystem::temp_directory_path()).loadText(kScene, app.root(), "home.xml");
  }

  // The result of find() is dereferenced unchecked, so the path must exist in the scene.
  Node& at(const char* path) { return *app.scene().find(path); }
  // Steps whole frames of 1/60 s for about this long, as the driver's "seconds" does.
  void run(double seconds) {
    // Adding 0.5 rounds to the nearest frame. 4.9 s is 294 frames, and a product that falls just
    // short of 294 would otherwise be cut to 293.
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) app.step(1.0 / 60.0);
  }

  App app;
};

TEST_F(TamplateDataTest, ShowsTheFirstListVariantAndHidesTheSplashAfterFiveSeconds) {
  // No frame has been stepped yet: loading the screen alone has already switched the lists.
  EXPECT_TRUE(at("mainScreenCanvas/androidScroll").activeSelf());
  EXPECT_FALSE(at("mainScreenCanvas/iosScroll").activeSelf());
  // Five seconds are 300 frames. The two checks sit at frames 294 and 306, which leaves six frames
  // of slack on either side.
  run(4.9);
  EXPECT_TRUE(at("mainScreenCanvas/splashScreen").activeSelf()) << "at 4.9 s";
  run(0.2);
  EXPECT_FALSE(at("mainScreenCanvas/splashScreen").activeSelf()) << "at 5.1 s";
}

// The splash goes even when the controller's node is hidden meanwhile: the timer belongs to the component.
TEST_F(TamplateDataTest, TheSplashGoesWhileTheHomeScreenIsHidden) {
  run(1.0);
  // Hiding the parent leaves the splash's own flag alone, and activeSelf() reads that flag, so the
  // check below passes only if the timer itself switched the splash off. The two runs add up to
  // 5.2 s.
  at("mainScreenCanvas").setActive(false);
  run(4.2);
  EXPECT_FALSE(at("mainScreenCanvas/splashScreen").activeSelf());
}

TEST_F(TamplateDataTest, TheFirstControllerStaysTheSharedOne) {
  TamplateData* first = at("mainScreenCanvas").getComponent<TamplateData>();
  EXPECT_EQ(TamplateData::_instance(app.scene()), first);
  // A second controller on the same node must not take over the shared place.
  at("mainScreenCanvas").addComponent<TamplateData>();
  EXPECT_EQ(TamplateData::_instance(app.scene()), first);
  destroy(*first);
  app.step();
  // Once the first controller is gone the shared reference is empty; it does not pass to the
  // second controller, which is still on the node.
  EXPECT_FALSE(TamplateData::_instance(app.scene()));
}

}  // namespace
}  // namespace letrova

namespace letrova {
namespace {

// The home catalog built from cached catalog files in a temporary data root.
constexpr const char* kCatalogScene = R"(
<screen>
  <node name="Controller"><layerCreator/></node>
  <node name="mainScreenCanvas">
    <TamplateData fullScreenObject="FullScreen" catParent="Rows" catScrollPrototype="Prototypes/Row"
                  catFullScreenParent="FullScreen/Lists" catScrollFullPrototype="Prototypes/Full"/>
    <node name="Rows"/>
    <node name="FullScreen" active="false"><node name="Lists"/></node>
    <node name="Prototypes" active="false">
      <node name="Row">
        <ScrollingData scrollingName="Title"/>
        <node name="Title"><TextView/></node>
      </node>
      <node name="Full">
        <ScrollingData scrollingName="Title"/>
        <node name="Title"><TextView/></node>
      </node>
    </node>
  </node>
</screen>)";

// Each test gets its own temporary data root with real files in it, and calls
// setStickerContentData() itself after writing them. Without a worker pool the first reading is
// complete when that call returns.
class HomeCatalogTest : public ::testing::Test {
 protected:
  HomeCatalogTest() {
    // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer, and the string holds
    // the real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "letrova-home-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    root = pattern;
    // Set before the scene is loaded, so that the controllers never see another data root.
    Const::setAppDataStorePath(app.scene(), root);
    app.registry().registerComponent<TamplateData>("TamplateData");
    app.registry().registerComponent<ScrollingData>("ScrollingData");
    app.registry().registerComponent<layerCreator>("layerCreator");
    // The part is attached to layerCreator, so that type is registered first;
    // BackFromAListClosesIt reaches the part through it.
    app.registry().addPart<layerCreator, CategoryListReturn>();
    app.registry().registerComponent<TextView>("TextView");
    // Installed before the load so that no line is missed, because several tests check the exact
    // number of lines. Each line is copied into a string, as the view need not outlive the call.
    app.log().setSink([this](LogLevel, std::string_view line) { logLines.emplace_back(line); });
    ScreenLoader(app.scene(), std::filesystem::temp_directory_path()).loadText(kCatalogScene, app.root(), "h.xml");
    home = TamplateData::_instance(app.scene());
  }
  // This runs before the members are destroyed, so the app still exists when its data folder is
  // removed.
  ~HomeCatalogTest() override { std::filesystem::remove_all(root); }

  // The folder starts with a slash and is appended to root as it is. An existing folder is fine,
  // and an existing file is replaced, which lets a test change a catalog between two calls.
  void write(const char* folder, const char* name, const std::string& text) {
    std::filesystem::create_directories(root + folder);
    writeWholeFile(root + folder + "/" + name, asBytes(text));
  }
  void writeCategories(const std::string& json) { write("/TAMPLATE_JSON", "homecategory.json", json); }
  void writeContents(const std::string& json) { write("/TAMPLATE_DATA_JSON", "homecontents.json", json); }
  ScrollingData& data(const NodeRef& n) { return *n->getComponent<ScrollingData>(); }
  Node& at(const char* path) { return *app.scene().find(path); }

  std::string root;
  // Declared before app and therefore destroyed after it, because the log sink held by app writes
  // into this vector.
  std::vector<std::string> logLines;
  App app;
  TamplateData* home = nullptr;
};

TEST_F(HomeCatalogTest, MakesARowAndAHiddenListPerCategoryWithTheirTemplates) {
  // "Love" appears twice on purpose, to show what happens to a repeated category name.
  writeCategories(R"({"HOME_CATEGORY": [{"name": "Love"}, {"name": "Nature"}, {"name": "Love"}]})");
  writeContents(R"({"HOME_CONTENT": [
    {"category": "Nature", "image": "leaf.png", "android_asset": "leaf.zip"},
    {"category": "Love", "image": "heart.png", "android_asset": "heart.zip"},
    {"category": "love", "image": "lower.png", "android_asset": "lower.zip"}]})");
  home->setStickerContentData();

  ASSERT_EQ(home->tamplateObject.size(), 3u);
  ASSERT_EQ(home->tamplateFullScreenObject.size(), 3u);
  const char* names[] = {"Love", "Nature", "Love"};
  // Rows and full-screen lists are matched by index. Each row must point to the list at its own
  // index, also for the second "Love", so links cannot be made by name alone.
  for (std::size_t c = 0; c < 3; ++c) {
    const NodeRef& row = home->tamplateObject[c];
    const NodeRef& list = home->tamplateFullScreenObject[c];
    EXPECT_EQ(row->name(), names[c]);
    EXPECT_EQ(row->parent(), &at("mainScreenCanvas/Rows"));
    EXPECT_TRUE(row->activeSelf());
    EXPECT_EQ(data(row).scrollingName->text(), names[c]);
    EXPECT_EQ(list->parent(), &at("mainScreenCanvas/FullScreen/Lists"));
    EXPECT_FALSE(list->activeSelf());
    EXPECT_EQ(data(list).scrollingName->text(), names[c]);
    EXPECT_EQ(data(row).fullScreenObject.get(), list.get());
  }
  const std::string thumbs = Const::tamplate_catImg_path();
  const std::string packages = Const::tamplate_content_path();
  // Only heart.png is here: names are compared with regard to case, so the template of "love"
  // finds no category and is left out.
  EXPECT_EQ(data(home->tamplateObject[0]).BG_urlPath, (std::vector<std::string>{thumbs + "heart.png"}));
  EXPECT_EQ(data(home->tamplateObject[0]).tamplateZipFile, (std::vector<std::string>{packages + "heart.zip"}));
  EXPECT_EQ(data(home->tamplateFullScreenObject[1]).BG_urlPath, (std::vector<std::string>{thumbs + "leaf.png"}));
  // The templates of a repeated name go to the first category with that name, and the second gets
  // a row without items.
  EXPECT_TRUE(data(home->tamplateObject[2]).BG_urlPath.empty());
}

TEST_F(HomeCatalogTest, MissingAndMalformedFiles) {
  home->setStickerContentData();
  EXPECT_TRUE(home->tamplateObject.empty()) << "no category file: nothing";

  // The array's closing bracket is missing, so the text as a whole cannot be parsed even though
  // its one category is complete.
  writeCategories(R"({"HOME_CATEGORY": [{"name": "Love"})");
  home->setStickerContentData();
  EXPECT_TRUE(home->tamplateObject.empty()) << "malformed category file: nothing";
  // One line after two calls: the missing file of the first call was not logged, only the
  // malformed one.
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("homecategory.json"), std::string::npos) << logLines[0];

  writeCategories(R"({"HOME_CATEGORY": [{"name": "Love"}]})");
  home->setStickerContentData();
  // The two calls before made no rows, so this counts the rows of the third call alone.
  ASSERT_EQ(home->tamplateObject.size(), 1u) << "no contents file: empty rows";
  EXPECT_TRUE(data(home->tamplateObject[0]).BG_urlPath.empty());
}

// n templates of category, named t0.. in catalog order, as the elements of a contents file.
std::string templatesOf(const std::string& category, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    const std::string t = "t" + std::to_string(i);
    // The line break puts each element on a line of its own. When the array opens on the first
    // line, element i stands on line i + 1, and the tests that check the position of a fault rely
    // on this.
    out += std::string(i ? ",\n" : "") + R"({"category": ")" + category + R"(", "image": ")" + t +
           R"(.png", "android_asset": ")" + t + R"(.zip"})";
  }
  return out;
}

// A long catalog comes in two steps: the rows at once, the rest of each list in the frame after the first.
TEST_F(HomeCatalogTest, TheRestOfALongCatalogFillsTheListsAfterTheFirstFrame) {
  writeCategories(R"({"HOME_CATEGORY": [{"name": "Love"}, {"name": "Kids"}]})");
  writeContents(R"({"HOME_CONTENT": [)" + templatesOf("Love", 20) + "," + templatesOf("Kids", 40) + "]}");
  home->setStickerContentData();
  ScrollingData& loveRow = data(home->tamplateObject[0]);
  ScrollingData& loveList = data(home->tamplateFullScreenObject[0]);
  ScrollingData& kidsList = data(home->tamplateFullScreenObject[1]);
  // The row is cut to kHomeRowTemplates although the catalog holds 20 for "Love". The full list is
  // compared with "at least" below, since the first step may already give it more.
  EXPECT_EQ(loveRow.BG_urlPath.size(), CatalogFiles::kHomeRowTemplates);
  EXPECT_EQ(data(home->tamplateObject[1]).tamplateZipFile.size(), CatalogFiles::kHomeRowTemplates);
  EXPECT_GE(loveList.BG_urlPath.size(), CatalogFiles::kHomeRowTemplates) << "a list's first screen is there";
  // The first step shows the rows, and the rest of the catalog follows in the frame after it.
  app.step();
  app.step();
  EXPECT_EQ(loveList.BG_urlPath.size(), 20u);
  EXPECT_EQ(kidsList.tamplateZipFile.size(), 40u);
  // Templates are numbered from 0, so t39 as the last of 40 shows that catalog order is kept
  // across the two steps.
  EXPECT_EQ(kidsList.BG_urlPath.back(), Const::tamplate_catImg_path() + "t39.png");
  // The second step adds to the full-screen lists only; the home row keeps its first templates.
  EXPECT_EQ(loveRow.BG_urlPath.size(), CatalogFiles::kHomeRowTemplates);
  EXPECT_TRUE(logLines.empty());
}

TEST_F(HomeCatalogTest, AFaultAfterTheFullRowsLeavesTheRowsAndListsEmpty) {
  writeCategories(R"({"HOME_CATEGORY": [{"name": "Love"}]})");
  writeContents(R"({"HOME_CONTENT": [)" + templatesOf("Love", 20) + ",\n oops]}");
  home->setStickerContentData();
  app.step();
  app.step();
  // It is all or nothing: 20 well-formed templates come before the fault, yet after both steps
  // neither the row nor its list keeps any of them.
  EXPECT_TRUE(data(home->tamplateObject[0]).BG_urlPath.empty());
  EXPECT_TRUE(data(home->tamplateFullScreenObject[0]).BG_urlPath.empty());
  EXPECT_TRUE(data(home->tamplateFullScreenObject[0]).tamplateZipFile.empty());
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("homecontents.json: line 21, column 2"), std::string::npos) << logLines[0];
}

TEST_F(HomeCatalogTest, SeeMoreTwiceOnTwoRowsFlipsThePanelTwice) {
  writeCategories(R"({"HOME_CATEGORY": [{"name": "Love"}, {"name": "Nature"}]})");
  // No contents file is written; see-more needs only the rows and their lists, not templates.
  home->setStickerContentData();
  ScrollingData& love = data(home->tamplateObject[0]);
  ScrollingData& nature = data(home->tamplateObject[1]);
  love.toSeeMore();
  EXPECT_TRUE(at("mainScreenCanvas/FullScreen").activeSelf());
  // Each see-more switches its own list on but toggles the shared panel. The second call therefore
  // hides the panel again while both lists stay active inside it.
  nature.toSeeMore();
  EXPECT_FALSE(at("mainScreenCanvas/FullScreen").activeSelf());
  EXPECT_TRUE(home->tamplateFullScreenObject[0]->activeSelf());
  EXPECT_TRUE(home->tamplateFullScreenObject[1]->activeSelf());
  // The current object is the node of the row that was pressed last, not the full-screen list it
  // opened.
  EXPECT_EQ(layerCreator::_instance(app.scene())->currentFullScreenObject.get(), &nature.node());
}

TEST_F(HomeCatalogTest, BackFromAListClosesItAndTheHomeCatalogReturnsToItsState) {
  writeCategories(R"({"HOME_CATEGORY": [{"name": "Love"}, {"name": "Nature"}]})");
  home->setStickerContentData();
  CategoryListReturn& back = layerCreator::_instance(app.scene())->part<CategoryListReturn>();
  back.gotoMainScreen();  // no list open: nothing happens
  EXPECT_FALSE(at("mainScreenCanvas/FullScreen").activeSelf());

  data(home->tamplateObject[1]).toSeeMore();
  // Back undoes see-more in three ways: it switches off the list of the current row, closes the
  // panel and empties currentFullScreenObject. With that reference empty, the next back has
  // nothing to close and must not toggle the panel.
  back.gotoMainScreen();
  EXPECT_FALSE(home->tamplateFullScreenObject[1]->activeSelf());
  EXPECT_FALSE(at("mainScreenCanvas/FullScreen").activeSelf());
  EXPECT_FALSE(layerCreator::_instance(app.scene())->currentFullScreenObject);
  back.gotoMainScreen();
  EXPECT_FALSE(at("mainScreenCanvas/FullScreen").activeSelf()) << "a second back changes nothing";
}

// The same scene with a worker pool, as the app has: the files are read on a worker, and the rows come when the
// reading is handed back.
class HomeCatalogOnWorkersTest : public HomeCatalogTest {
 protected:
  // The base class has already loaded the scene without a pool; the tests then call
  // setStickerContentData() with the pool in place.
  HomeCatalogOnWorkersTest() { app.scene().services().set<WorkerPool>(&pool); }
  // The service is withdrawn here because the pool is destroyed straight after this body, while
  // the app in the base class lives on a little longer.
  ~HomeCatalogOnWorkersTest() override { app.scene().services().set<WorkerPool>(nullptr); }

  // Set to the controller's node while a reading is under way on a worker, and empty otherwise.
  const NodeRef& reader() { return layerCreator::context(app.scene()).homeCatalogReader; }
  // json made larger than the files read at once, by trailing blanks.
  static std::string large(const std::string& json) {
    // Blanks after the closing brace do not change what the JSON means, nor the line and column of
    // a fault before them. The extra 1 puts even an empty text above the limit.
    return json + std::string(CatalogFiles::kReadAtOnceBytes + 1, ' ');
  }

  // A single worker runs one job at a time, so one blocked job holds back every job queued after
  // it.
  WorkerPool pool{app, 1};
};

TEST_F(HomeCatalogOnWorkersTest, TheFilesAreReadOffTheUiThreadAndTheRowsComeWhenHandedBack) {
  writeCategories(R"({"HOME_CATEGORY": [{"name": "Love"}, {"name": "Kids"}]})");
  // The contents file alone is over the limit, and that is enough to send the reading to the
  // worker although the category file is small.
  writeContents(large(R"({"HOME_CONTENT": [)" + templatesOf("Love", 20) + "," + templatesOf("Kids", 40) +
                      R"(, {"category": "Kids", "image": "../escape.png", "android_asset": "x.zip"}]})"));
  home->setStickerContentData();
  EXPECT_TRUE(home->tamplateObject.empty()) << "nothing is made before the reading is handed back";
  EXPECT_EQ(reader().get(), &home->node());
  EXPECT_TRUE(logLines.empty()) << "the worker writes no line to the app's log";

  // Settling carries both readings through, including the rest of the long lists, so no separate
  // frames are stepped before the checks.
  ASSERT_TRUE(pool.settle(30.0));
  EXPECT_FALSE(reader());
  ASSERT_EQ(home->tamplateObject.size(), 2u);
  ASSERT_EQ(home->tamplateFullScreenObject.size(), 2u);
  EXPECT_EQ(home->tamplateObject[1]->name(), "Kids");
  EXPECT_EQ(data(home->tamplateObject[0]).BG_urlPath.size(), CatalogFiles::kHomeRowTemplates);
  // The rest of the catalog was read on the worker too, after the first frame that showed the rows.
  const ScrollingData& kids = data(home->tamplateFullScreenObject[1]);
  // 40 and not 41: the last "Kids" element names an image outside its folder and is dropped, while
  // the others stay.
  ASSERT_EQ(kids.BG_urlPath.size(), 40u);
  EXPECT_EQ(kids.BG_urlPath.back(), Const::tamplate_catImg_path() + "t39.png");
  EXPECT_EQ(kids.tamplateZipFile.back(), Const::tamplate_content_path() + "t39.zip");
  EXPECT_EQ(data(home->tamplateFullScreenObject[0]).BG_urlPath.size(), 20u);
  // The element that would leave its folder is logged once, on the UI thread, though both readings saw it.
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("../escape.png"), std::string::npos) << logLines[0];
}

TEST_F(HomeCatalogOnWorkersTest, FaultsReachTheAppsLogAndLeaveWhatTheyWouldAtOnce) {
  // The same faults as in the tests without a pool, with the same outcome expected: going through
  // a worker may change when the rows come, but not what is made or logged.
  const struct {
    const char* name;
    std::string categories;
    std::string contents;  // "" for no contents file
    std::size_t rows;
    const char* logged;  // in the one line logged, or nullptr for none
  } cases[] = {
      {"malformed categories", R"({"HOME_CATEGORY": [{"name": "Love"})", "", 0, "homecategory.json"},
      {"no contents file", R"({"HOME_CATEGORY": [{"name": "Love"}]})", "", 1, nullptr},
      {"malformed contents", R"({"HOME_CATEGORY": [{"name": "Love"}]})", R"({"HOME_CONTENT": [oops]})", 1,
       "homecontents.json: line 1"},
      {"a fault after the full rows", R"({"HOME_CATEGORY": [{"name": "Love"}]})",
       R"({"HOME_CONTENT": [)" + templatesOf("Love", 20) + ",\n oops]}", 1, "homecontents.json: line 21, column 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the files of the case before, so that a case without contents really finds none. The
    // write helpers create the folders again.
    std::filesystem::remove_all(root);
    // The category file is enlarged in every case, so each one goes through the worker even when
    // its contents are short.
    writeCategories(large(c.categories));
    if (!c.contents.empty()) writeContents(c.contents);
    // The rows and lists of the case before are destroyed while the vectors still refer to them,
    // and the vectors are emptied after that. The row count below then covers this case alone.
    for (const NodeRef& row : home->tamplateObject) destroy(*row);
    for (const NodeRef& list : home->tamplateFullScreenObject) destroy(*list);
    home->tamplateObject.clear();
    home->tamplateFullScreenObject.clear();
    logLines.clear();
    home->setStickerContentData();
    ASSERT_TRUE(pool.settle(30.0));
    // Must stop the test on a mismatch, because the lines below index the first row.
    ASSERT_EQ(home->tamplateObject.size(), c.rows);
    if (c.rows) {
      EXPECT_TRUE(data(home->tamplateObject[0]).BG_urlPath.empty());
      EXPECT_TRUE(data(home->tamplateFullScreenObject[0]).BG_urlPath.empty());
    }
    if (!c.logged) {
      // The message is evaluated only when the check fails, and then there is at least one line
      // for front() to return.
      EXPECT_TRUE(logLines.empty()) << logLines.front();
      continue;
    }
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find(c.logged), std::string::npos) << logLines[0];
  }
}

// Small files cost less than a hand-back: they are read at once, pool or not.
TEST_F(HomeCatalogOnWorkersTest, SmallFilesAreReadAtOnce) {
  writeCategories(R"({"HOME_CATEGORY": [{"name": "Love"}]})");
  writeContents(R"({"HOME_CONTENT": [)" + templatesOf("Love", 3) + "]}");
  home->setStickerContentData();
  // Checked straight after the call with no settling: the rows are there and no reading was left
  // pending.
  EXPECT_FALSE(reader());
  ASSERT_EQ(home->tamplateObject.size(), 1u);
  EXPECT_EQ(data(home->tamplateObject[0]).BG_urlPath.size(), 3u);
  EXPECT_FALSE(pool.busy());
}

// A second call while the first reading is still queued: only the last one's rows are made, once.
TEST_F(HomeCatalogOnWorkersTest, ALaterCallSupersedesAReadingUnderWay) {
  test::WorkerGate gate;
  // The only worker waits at the gate, so the first reading cannot start before the second call
  // has been made.
  WorkerJob<int> blocker = pool.run([&gate] {
    gate.pass();
    return 0;
  });
  writeCategories(large(R"({"HOME_CATEGORY": [{"name": "Love"}, {"name": "Kids"}]})"));
  home->setStickerContentData();
  app.step();
  // The file is replaced while the first reading is still waiting, so the name "Nature" alone
  // would not prove which reading made the row. The count of one does: a first reading that still
  // counted would add rows of its own.
  writeCategories(large(R"({"HOME_CATEGORY": [{"name": "Nature"}]})"));
  home->setStickerContentData();
  gate.release();
  ASSERT_TRUE(pool.settle(30.0));
  ASSERT_EQ(home->tamplateObject.size(), 1u);
  EXPECT_EQ(home->tamplateObject[0]->name(), "Nature");
  EXPECT_EQ(home->tamplateFullScreenObject.size(), 1u);
  // The mark is cleared by the reading that counted, and the superseded one does not leave it set.
  EXPECT_FALSE(reader());
}

}  // namespace
}  // namespace letrova
