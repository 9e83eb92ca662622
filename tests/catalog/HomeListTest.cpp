// A category's full-screen list on the real screens, opened before the rest of a long home catalog has come: the
// list shows its first screen at once and grows to the whole catalog in the next frame.

#include <gtest/gtest.h>

#include <string>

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

class HomeListTest : public ContentScene {};

TEST_F(HomeListTest, AnOpenListGetsTheRestOfTheCatalogInTheNextFrame) {
  launch(false, true);
  runFrames(30);  // the start-up, offline with nothing cached
  writeWholeFile(cached("/TAMPLATE_JSON", "homecategory.json"),
                 asBytes(std::string_view(R"({"HOME_CATEGORY": [{"name": "Love"}]})")));
  std::string contents = R"({"HOME_CONTENT": [)";
  for (int i = 0; i < 50; ++i) {
    contents += std::string(i ? "," : "") + R"({"category": "Love", "image": "t)" + std::to_string(i) +
                R"(.png", "android_asset": "t)" + std::to_string(i) + R"(.zip"})";
  }
  writeWholeFile(cached("/TAMPLATE_DATA_JSON", "homecontents.json"), asBytes(contents + "]}"));

  TamplateData::_instance->setStickerContentData();
  at("/mainScreenCanvas/androidScroll/TemplateRows/Love").getComponent<ScrollingData>()->toSeeMore();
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

}  // namespace
}  // namespace letrova::test
