#include "shell/StorageFolders.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/formats/FormatError.h"
#include "platform/scene/App.h"
#include "shell/Const.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace letrova {
namespace {

TEST(StorageFoldersTest, StartUpFoldersInTheirCreationOrder) {
  const std::vector<std::string_view> expected = {"/BG_IMAGES",
                                                  "/PATTERN_IMAGES",
                                                  "/STICKER_IMAGES_CAT",
                                                  "/STICKER_IMAGES_CONTENT",
                                                  "/FRAME_IMAGES",
                                                  "/BG_IMAGES_JSON",
                                                  "/PATTERN_IMAGES_JSON",
                                                  "/STICKER_IMAGES_CAT_JSON",
                                                  "/STICKER_IMAGES_CONTENT_JSON",
                                                  "/FRAME_IMAGES_JSON",
                                                  "/FONTS_JSON",
                                                  "/FONTS",
                                                  "/TAMPLATE_JSON",
                                                  "/TAMPLATE_DATA_JSON",
                                                  "/TAMPLATE_IMAGES",
                                                  "/TAMPLATES",
                                                  "/AdsData"};
  EXPECT_EQ(StorageFolders::startUpDataFolders(), expected);
}

// Names are appended to roots without a trailing "/": each begins with one and none ends with one, and no root
// holds the same name twice.
TEST(StorageFoldersTest, EveryNameIsAppendable) {
  std::set<std::pair<StorageRoot, std::string_view>> seen;
  for (const StorageEntry& e : StorageFolders::entries()) {
    ASSERT_GE(e.name.size(), 2u);
    EXPECT_EQ(e.name.front(), '/') << e.name;
    EXPECT_NE(e.name.back(), '/') << e.name;
    EXPECT_FALSE(e.holds.empty()) << e.name;
    EXPECT_TRUE(seen.insert({e.root, e.name}).second) << "twice: " << e.name;
  }
  // The album folder is made at start under the public pictures folder; the crop folder only when needed.
  bool album = false, cropping = false;
  for (const StorageEntry& e : StorageFolders::entries()) {
    if (e.name == StorageFolders::kAlbum && e.root == StorageRoot::PublicPictures) {
      album = e.created == StorageCreation::AtStart;
    }
    if (e.name == StorageFolders::kCropping) cropping = e.created == StorageCreation::OnDemand;
  }
  EXPECT_TRUE(album);
  EXPECT_TRUE(cropping);
}

// A file in a storage folder: the name comes from outside and never leaves its folder, whichever way the folder is
// written.
TEST(StorageFoldersTest, AFileInAStorageFolderStaysInIt) {
  App app;
  EXPECT_THROW((void)StorageFolders::path(app.scene(), "/FONTS", "a.ttf"), std::runtime_error) << "no root yet";
  Const::setAppDataStorePath(app.scene(), "/data/letrova");
  struct Case {
    std::string_view folder;
    std::string_view name;
    std::optional<std::string> expected;  // nothing: refused
  };
  const Case cases[] = {
      {"/FONTS", "Lobster.ttf", "/data/letrova/FONTS/Lobster.ttf"},
      {"/BG_IMAGES/", "bg 1.png", "/data/letrova/BG_IMAGES/bg 1.png"},
      {"/AdsData", "..", std::nullopt},
      {"/AdsData", "../../etc/passwd", std::nullopt},
      {"/TAMPLATES", "/etc/passwd", std::nullopt},
      {"/FONTS", "", std::nullopt},
  };
  for (const Case& c : cases) {
    if (c.expected) {
      EXPECT_EQ(StorageFolders::path(app.scene(), c.folder, c.name).string(), *c.expected) << c.name;
    } else {
      EXPECT_THROW((void)StorageFolders::path(app.scene(), c.folder, c.name), FormatError) << c.name;
    }
  }
  EXPECT_EQ(StorageFolders::folder(app.scene(), StorageFolders::kCropping), "/data/letrova/.Cropping");
}

}  // namespace
}  // namespace letrova
