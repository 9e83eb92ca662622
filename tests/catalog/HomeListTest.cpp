// The home template list on the real screens: a category's full-screen list, opened before the rest of a long home
// catalog has come, shows its first screen at once and grows to the whole catalog in the next frame; the home list
// scrolls from anywhere over it, gaps between its rows included, with the house cards at its foot.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "catalog/CellViewRow.h"
#include "catalog/ScrollingData.h"
#include "catalog/TamplateData.h"
#include "catalog/setBgButton.h"
#include "platform/controls/RecyclingListView.h"
#include "platform/controls/ScrollView.h"
#include "platform/formats/FileIo.h"
#include "platform/scene/Node.h"
#include "shell/Const.h"
#include "tests/catalog/ContentScene.h"

namespace letrova::test {
namespace {

class HomeListTest : public ContentScene {
 protected:
  // Caches a home catalog of the given categories, each with n templates, and reads it (a large one on the
  // workers, waited for).
  void readHomeCatalog(const std::vector<std::string>& categories, int n) {
    std::string names = R"({"HOME_CATEGORY": [)";
    std::string contents = R"({"HOME_CONTENT": [)";
    int i = 0;
    for (const std::string& category : categories) {
      names += std::string(names.back() == '[' ? "" : ",") + R"({"name": ")" + category + R"("})";
      for (int k = 0; k < n; ++k, ++i) {
        contents += std::string(i ? "," : "") + R"({"category": ")" + category + R"(", "image": "t)" +
                    std::to_string(i) + R"(.png", "android_asset": "t)" + std::to_string(i) + R"(.zip"})";
      }
    }
    writeWholeFile(cached("/TAMPLATE_JSON", "homecategory.json"), asBytes(names + "]}"));
    writeWholeFile(cached("/TAMPLATE_DATA_JSON", "homecontents.json"), asBytes(contents + "]}"));
    TamplateData::_instance(app->scene())->setStickerContentData();
    ASSERT_TRUE(workers->settle(30.0));
  }
  struct Bounds {
    float minY, maxY, midX;
  };
  static Bounds worldBounds(const Node& node) {
    const std::array<Vec2, 4> c = node.worldCorners();
    Bounds b{c[0].y, c[0].y, 0.0f};
    for (Vec2 p : c) {
      b.minY = std::min(b.minY, p.y);
      b.maxY = std::max(b.maxY, p.y);
      b.midX += p.x / 4.0f;
    }
    return b;
  }
};

TEST_F(HomeListTest, AnOpenListGetsTheRestOfTheCatalogInTheNextFrame) {
  launch(false, true);
  runFrames(30);  // the start-up, offline with nothing cached
  readHomeCatalog({"Love"}, 50);
  at("/mainScreenCanvas/androidScroll/ListContent/TemplateRows/Love").getComponent<ScrollingData>()->toSeeMore();
  const std::string list = "/mainScreenCanvas/FullScreenLists/Lists/Love";
  RecyclingListView& rows = *at(list + "/Templates").getComponent<RecyclingListView>();
  runFrames(1);
  ASSERT_GT(rows.numberOfCells(), 0) << "the first screen has its rows";
  runFrames(1);
  EXPECT_EQ(rows.numberOfCells(), 25) << "two templates a row";
  rows.jumpToDataIndex(24);
  const setBgButton& last = *at(list + "/Templates/Content/[Row] Data_24/Right").getComponent<setBgButton>();
  EXPECT_EQ(last.urlPath, Const::tamplate_catImg_path() + "t49.png");
  EXPECT_EQ(last.zipData, Const::tamplate_content_path() + "t49.zip");
}

TEST_F(HomeListTest, TheHomeListScrollsFromTheGapsBetweenRowsAndEndsWithTheHouseCards) {
  launch(false, true);
  runFrames(30);
  readHomeCatalog({"Love", "Birthday", "Names", "Nature", "Travel"}, 4);
  runFrames(360);  // the splash takes the touches for its first seconds
  const std::string rows = "/mainScreenCanvas/androidScroll/ListContent/TemplateRows";
  Node& content = at("/mainScreenCanvas/androidScroll/ListContent");
  const Bounds first = worldBounds(at(rows + "/Love"));
  const Bounds second = worldBounds(at(rows + "/Birthday"));
  // Between the first row's bottom and the second row's top: no card, no title, only the list.
  const Vec2 gap{first.midX, (first.minY + second.maxY) / 2.0f};
  ASSERT_GT(first.minY, second.maxY) << "the rows are apart";

  struct Case {
    const char* what;
    std::function<void()> move;
  };
  const std::vector<Case> cases = {
      {"a wheel turn towards the user", [&] { app->input().scroll(gap.x, gap.y, -3.0f); }},
      {"a drag upwards",
       [&] {
         app->input().pointerDown(1, gap);
         app->step();
         for (int i = 1; i <= 10; ++i) {
           app->input().pointerMove(1, gap + Vec2{0.0f, 20.0f * static_cast<float>(i)});
           app->step();
         }
         app->input().pointerUp(1, gap + Vec2{0.0f, 200.0f});
       }},
  };
  for (const Case& c : cases) {
    const float before = content.anchoredPosition().y;
    c.move();
    runFrames(2);
    EXPECT_GT(content.anchoredPosition().y, before + 10.0f) << c.what << " in the gap moves the list up";
  }

  const Bounds last = worldBounds(at(rows + "/Travel"));
  const Bounds cards = worldBounds(at("/mainScreenCanvas/androidScroll/ListContent/HouseCards"));
  EXPECT_LE(cards.maxY, last.minY) << "the house cards come after the last row";
  EXPECT_GE(cards.minY, worldBounds(content).minY) << "inside what the list scrolls";
}

// A catalog of thousands of categories opens with the rows in view and a few more; scrolling makes the next ones,
// in order and each with its own templates, a frame later and ahead of the view.
TEST_F(HomeListTest, RowsAreMadeForWhatTheHomeListIsAboutToShow) {
  launch(false, true);
  runFrames(30);
  std::vector<std::string> categories;
  for (int c = 0; c < 8000; ++c) categories.push_back("C" + std::to_string(c));
  readHomeCatalog(categories, 1);
  runFrames(2);
  const std::string rowsPath = "/mainScreenCanvas/androidScroll/ListContent/TemplateRows";
  Node& rows = at(rowsPath);
  TamplateData& home = *TamplateData::_instance(app->scene());
  const Node& view = at("/mainScreenCanvas/androidScroll");
  // Two heights of the view in rows of 470 units, and the one that reaches past them.
  const int inReach = static_cast<int>(2.0f * view.size().y / 470.0f) + 2;
  EXPECT_LE(rows.childCount(), inReach) << "only the rows near the view";
  EXPECT_GE(rows.childCount(), 4) << "the screen is full";
  EXPECT_EQ(home.tamplateObject.size(), static_cast<std::size_t>(rows.childCount()));
  EXPECT_EQ(home.tamplateFullScreenObject.size(), static_cast<std::size_t>(rows.childCount()));
  // Every card node of every made row: one template a row, so one card row each.
  EXPECT_LE(rows.getComponentsInChildren<CellViewRow>(true).size(), static_cast<std::size_t>(2 * inReach)) << "the cards of the made rows only";

  ScrollView& scroll = *view.getComponent<ScrollView>();
  Node& content = at("/mainScreenCanvas/androidScroll/ListContent");
  for (int step = 1; step <= 3; ++step) {
    const int before = rows.childCount();
    scroll.setContentPosition({content.anchoredPosition().x, content.anchoredPosition().y + 2000.0f});
    runFrames(2);
    EXPECT_GT(rows.childCount(), before) << "scrolled down " << step << " times";
  }
  EXPECT_LT(rows.childCount(), 40) << "three scrolls of 2,000 units, not the whole catalog";
  for (int c = 0; c < rows.childCount(); ++c) {
    ScrollingData& row = *rows.child(c).getComponent<ScrollingData>();
    ASSERT_EQ(rows.child(c).name(), categories[static_cast<std::size_t>(c)]);
    ASSERT_EQ(row.BG_urlPath, (std::vector<std::string>{Const::tamplate_catImg_path() + "t" + std::to_string(c) + ".png"}))
        << rows.child(c).name() << " has its own template";
    ASSERT_EQ(row.fullScreenObject.get(), home.tamplateFullScreenObject[static_cast<std::size_t>(c)].get());
  }
}

}  // namespace
}  // namespace letrova::test
