// The home template list on the real screens: a category's full-screen list, opened before the rest of a long home
// catalog has come, shows its first screen at once and grows to the whole catalog in the next frame; the home list
// scrolls from anywhere over it, gaps between its rows included, with the house cards at its foot.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "catalog/ScrollingData.h"
#include "catalog/TamplateData.h"
#include "catalog/setBgButton.h"
#include "platform/controls/RecyclingListView.h"
#include "platform/formats/FileIo.h"
#include "platform/scene/Node.h"
#include "shell/Const.h"
#include "tests/catalog/ContentScene.h"

namespace letrova::test {
namespace {

class HomeListTest : public ContentScene {
 protected:
  // Caches a home catalog of the given categories, each with n templates, and reads it.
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

}  // namespace
}  // namespace letrova::test
