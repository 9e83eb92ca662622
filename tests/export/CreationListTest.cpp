// The creations list: the start-up listing of the album folder, items with thumbnails made off the UI thread, rows
// only for what is in view, broken files, the preview and sharing; the menu's links.
#include "export/MyCreation.h"

#include <gtest/gtest.h>

#include <chrono>

#include <algorithm>
#include <filesystem>

#include "export/CreationImageData.h"
#include "export/CreationThumbnails.h"
#include "export/MenuLinkButton.h"
#include "platform/controls/Button.h"
#include "platform/controls/RecyclingListView.h"
#include "platform/controls/Toggle.h"
#include "platform/controls/ToggleGroup.h"
#include "platform/device/ScriptedReviewService.h"
#include "platform/device/ScriptedShareService.h"
#include "platform/device/ScriptedUrlOpener.h"
#include "platform/formats/FileIo.h"
#include "platform/views/ImageView.h"
#include "platform/views/TextView.h"
#include "tests/export/ExportScene.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;
using test::ExportScene;

class CreationListTest : public ExportScene {
 protected:
  // Writes a picture (or any bytes) into the album folder.
  std::string putInAlbum(const std::string& name, ByteView bytes) const {
    fs::create_directories(albumFolder());
    const std::string path = (fs::path(albumFolder()) / name).string();
    writeWholeFile(path, bytes);
    return path;
  }
  static Bytes picture(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 200);
    return gfx::Texture::fromPixels(width, height, std::move(rgba))->encodePng();
  }
  std::vector<std::string> itemNames() const {
    std::vector<std::string> names;
    for (const Node* item : items()) names.push_back(item->name());
    return names;
  }
  static CreationImageData& data(Node& item) { return *item.getComponent<CreationImageData>(); }
  // Shows the creations tab, as its toggle does.
  void openTab() { at("/mainScreenCanvas/Tabs/myCreationScreen").getComponent<Toggle>()->setIsOn(true); }
  const CreationThumbnails& thumbnails() const { return creations().thumbnails(); }
  bool emptyShown() const { return creations().emptyBg->activeSelf(); }
  bool filledShown() const { return creations().fillerBg->activeSelf(); }
  MenuLinkButton& menu(const std::string& name) const {
    return *at("/mainScreenCanvas/TopBar/Menu/" + name).getComponent<MenuLinkButton>();
  }
};

// No start() here: the base class's own start ran on a new home without an album folder. The
// DirCount call then covers a path that does not exist, which must leave the empty state on rather
// than throw.
TEST_F(CreationListTest, AnEmptyOrMissingFolderShowsTheEmptyState) {
  EXPECT_TRUE(items().empty());
  EXPECT_TRUE(emptyShown());
  EXPECT_FALSE(filledShown());
  creations().DirCount(albumFolder() + "/no-such-folder/");
  EXPECT_TRUE(emptyShown());
}

// Pictures by their extension, case-sensitive: capitals and other files are not listed, folders are not files.
TEST_F(CreationListTest, StartUpListsThePicturesOfTheAlbumFolderOnly) {
  // Every file gets the same valid PNG bytes, even notes.txt and b.jpg, so only the name can
  // decide what is listed.
  for (const char* name : {"a.png", "b.jpg", "c.jpeg", "D.PNG", "E.JPG", "F.JPEG", "notes.txt", "g.webp"}) {
    putInAlbum(name, picture(4, 4));
  }
  // A folder with a matching extension: a filter that looked at the name alone would list it as a
  // fourth item.
  fs::create_directories(fs::path(albumFolder()) / "folder.png");
  start();
  std::vector<std::string> names = itemNames();
  // Sorted because the order of the start-up listing is not part of what is checked.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.png", "b.jpg", "c.jpeg"}));
  EXPECT_FALSE(emptyShown());
  EXPECT_TRUE(filledShown());
  // rfind with position 0 tries only the start of the string, so a result of 0 means that the path
  // begins with the album folder.
  EXPECT_EQ(data(*items()[0]).newFilePath.rfind(albumFolder() + "/", 0), 0u);
}

TEST_F(CreationListTest, AFolderOfOtherFilesHidesTheEmptyStateWithoutItems) {
  // The two states follow the files in the folder, not the items made: one text file gives no
  // item, yet it is enough to switch from empty to filled.
  putInAlbum("notes.txt", asBytes("x"));
  start();
  EXPECT_TRUE(items().empty());
  EXPECT_FALSE(emptyShown());
  EXPECT_TRUE(filledShown());
}

// Newest first by the files' time stamps, whatever their names or the folder's order; a saved picture goes on top.
TEST_F(CreationListTest, TheNewestComesFirstAndAsManyItemsAsFilesAddsNothing) {
  const auto now = fs::file_time_type::clock::now();
  const struct {
    const char* name;
    int hoursAgo;
  } pictures[] = {{"Letrova_2021_01_01_10_00_00_000.png", 30}, {"b.png", 1}, {"Letrova_2020_01_01_10_00_00_000.png", 2}};
  for (const auto& p : pictures) {
    fs::last_write_time(putInAlbum(p.name, picture(4, 4)), now - std::chrono::hours(p.hoursAgo));
  }
  start();
  EXPECT_EQ(itemNames(),
            (std::vector<std::string>{"b.png", "Letrova_2020_01_01_10_00_00_000.png", "Letrova_2021_01_01_10_00_00_000.png"}));
  creations().DirCount(albumFolder() + "/");
  EXPECT_EQ(items().size(), 3u);

  // Named so that it would sort last: the list shows it first.
  const std::string added = putInAlbum("Letrova_1999_01_01_10_00_00_000.png", picture(4, 4));
  creations().AddFile(added);
  ASSERT_EQ(items().size(), 4u);
  EXPECT_EQ(items().front()->name(), "Letrova_1999_01_01_10_00_00_000.png");
}

// An item holds a thumbnail of at most 128 pixels, not the whole picture. It is made by the workers once the tab
// shows the item, never on the UI thread, and appears when they hand it back; the preview decodes the whole picture
// when it opens.
TEST_F(CreationListTest, ItemsGetThumbnailsFromTheWorkersAndThePreviewTheWholePicture) {
  for (const Vec2 window : {Vec2{1080, 1920}, Vec2{540, 960}}) {
    fs::remove_all(albumFolder());
    putInAlbum("Letrova_2024_03_05_14_07_09_123.png", picture(1080, 1920));
    start(window);
    ASSERT_EQ(items().size(), 1u);
    CreationImageData& item = data(*items()[0]);
    // The tab is hidden: nothing is decoded for it.
    frames(2);
    settlePictures();
    EXPECT_EQ(thumbnails().fullDecodes(), 0) << window.x;
    EXPECT_FALSE(item.hasPicture());
    openTab();
    EXPECT_FALSE(item.hasPicture()) << "the UI thread made the thumbnail";
    EXPECT_FALSE(item.brokenMark->activeSelf());
    settlePictures();
    ASSERT_TRUE(item.hasPicture()) << window.x;
    EXPECT_EQ(item.image->texture()->height(), CreationThumbnails::kSize) << window.x;
    EXPECT_EQ(item.image->texture()->width(), 72) << window.x;
    // The second window's start finds the first one's thumbnail in the cache.
    EXPECT_EQ(thumbnails().fullDecodes() + thumbnails().cacheReads(), 1);
    EXPECT_EQ(thumbnails().fullDecodesOnUiThread(), 0);
    EXPECT_FALSE(item.brokenMark->activeSelf());
    EXPECT_EQ(item.label->text(), "5 Mar 2024, 14:07");

    item.checkImage();
    EXPECT_TRUE(creations().previewScreen->activeSelf());
    EXPECT_EQ(creations().previewImage->texture()->width(), 1080);
    EXPECT_EQ(creations().previewImage->texture()->height(), 1920);
    EXPECT_EQ(creations().fileSharePath, item.newFilePath);
  }
}

// A file that is not a picture (truncated, or not a PNG at all) makes an item with the broken-picture mark; a tap
// on it says so and opens nothing. The list goes on.
TEST_F(CreationListTest, ABrokenFileShowsABrokenPictureAndIsNotFatal) {
  Bytes truncated = picture(64, 64);
  truncated.resize(truncated.size() / 2);
  putInAlbum("Letrova_2024_01_01_00_00_00_000.png", truncated);
  putInAlbum("Letrova_2024_01_02_00_00_00_000.png", asBytes("not a picture"));
  putInAlbum("Letrova_2024_01_03_00_00_00_000.png", picture(8, 8));
  start();
  openTab();
  settlePictures();
  ASSERT_EQ(items().size(), 3u);
  int broken = 0;
  for (Node* node : items()) {
    CreationImageData& item = data(*node);
    if (item.hasPicture()) continue;
    ++broken;
    EXPECT_TRUE(item.brokenMark->activeSelf());
    EXPECT_FALSE(item.image->node().activeSelf());
    item.checkImage();
    EXPECT_FALSE(creations().previewScreen->activeSelf());
  }
  EXPECT_EQ(broken, 2);
  EXPECT_EQ(toasts(), (std::vector<std::string>{"This picture cannot be opened.", "This picture cannot be opened."}));
  EXPECT_NE(logged.find("Letrova_2024_01_02_00_00_00_000.png"), std::string::npos) << logged;
}

// A picture saved while the album is still being listed stays on top, once.
TEST_F(CreationListTest, APictureSavedWhileTheAlbumIsListedStaysOnTopOnce) {
  putInAlbum("Letrova_2020_01_01_10_00_00_000.png", picture(4, 4));
  start({1080.0f, 1920.0f}, false);
  const std::string saved = putInAlbum("Letrova_2030_01_01_10_00_00_000.png", picture(4, 4));
  creations().AddFile(saved);
  EXPECT_EQ(itemNames(), std::vector<std::string>{"Letrova_2030_01_01_10_00_00_000.png"});
  settlePictures();
  EXPECT_EQ(itemNames(),
            (std::vector<std::string>{"Letrova_2030_01_01_10_00_00_000.png", "Letrova_2020_01_01_10_00_00_000.png"}));
}

// A big album: items exist for the rows in view only, thumbnails are made for those rows only (off the UI thread),
// rows scrolled to get theirs, and a restart reads them from the cache instead of decoding the pictures.
TEST_F(CreationListTest, ABigAlbumMakesRowsAndThumbnailsOnlyForWhatIsInView) {
  constexpr int kCreations = 400;
  for (int i = 0; i < kCreations; ++i) {
    putInAlbum("Letrova_2024_01_01_00_00_00_" + std::to_string(100 + i) + ".png", picture(300, 200));
  }
  start();
  EXPECT_EQ(creations().creationPaths().size(), static_cast<std::size_t>(kCreations));
  openTab();
  settlePictures();
  const std::size_t inView = items().size();
  EXPECT_GT(inView, 3u);
  EXPECT_LT(inView, 12u);
  EXPECT_EQ(thumbnails().fullDecodes(), static_cast<int>(inView));
  for (Node* row : items()) EXPECT_TRUE(data(*row).hasPicture()) << row->name();

  RecyclingListView& list = *creations().creationsList;
  list.jumpToDataIndex(kCreations - 1);
  frames(1);
  settlePictures();
  const std::string lastName = fs::path(creations().creationPaths().back()).filename().string();
  ASSERT_EQ(items().back()->name(), lastName);
  for (Node* row : items()) {
    EXPECT_TRUE(data(*row).hasPicture()) << row->name();
    EXPECT_EQ(fs::path(data(*row).newFilePath).filename().string(), row->name());
  }
  EXPECT_LE(thumbnails().fullDecodes(), static_cast<int>(2 * inView + 2));
  EXPECT_EQ(thumbnails().fullDecodesOnUiThread(), 0);
  EXPECT_LT(items().size() + creations().creationsList->node().find("(recycled rows)")->childCount(), 2 * inView + 2);

  // A restart finds the thumbnails of the first rows in the cache.
  start();
  openTab();
  settlePictures();
  EXPECT_EQ(thumbnails().fullDecodes(), 0);
  EXPECT_EQ(thumbnails().cacheReads(), static_cast<int>(inView));
  for (Node* row : items()) EXPECT_TRUE(data(*row).hasPicture()) << row->name();
}

TEST_F(CreationListTest, ATapOnAnItemOpensThePreviewAndShareAttachesThePicture) {
  const std::string path = putInAlbum("Letrova_2024_03_05_14_07_09_123.png", picture(16, 16));
  start();
  at("/mainScreenCanvas/Tabs/myCreationScreen").getComponent<Toggle>()->setIsOn(true);
  items()[0]->getComponent<Button>()->click();
  EXPECT_TRUE(creations().previewScreen->activeSelf());
  at("/mainScreenCanvas/CreationPreview/Share").getComponent<Button>()->click();
  const auto& shared = scripted().share->requests();
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared[0].subject, "Share");
  EXPECT_EQ(shared[0].text, "Get free Letrova App: https://play.google.com/store/apps/details?id=com.letrova.app");
  EXPECT_EQ(shared[0].filePath, std::optional<std::string>(path));
}

TEST_F(CreationListTest, TheMenuSharesTheAppRatesItAndOpensItsPages) {
  menu("ShareApp").shareApp();
  ASSERT_EQ(scripted().share->requests().size(), 1u);
  EXPECT_EQ(scripted().share->requests()[0].text, MyCreation::shareText());
  // Sharing the app uses the same text as sharing a picture; the absent file is what tells the two
  // apart.
  EXPECT_EQ(scripted().share->requests()[0].filePath, std::nullopt);

  menu("RateUs").rateUs();
  EXPECT_EQ(scripted().review->promptsShown(), 1);
  EXPECT_TRUE(scripted().urls->opened().empty());
  // With the prompt refused, the same menu entry opens the store page instead: the prompt count
  // stays at 1 and the market link becomes the first opened address below.
  scripted().review->setMayShowPrompt(false);
  menu("RateUs").rateUs();
  EXPECT_EQ(scripted().review->promptsShown(), 1);

  menu("PrivacyPolicy").privacyPolicy();
  at("/mainScreenCanvas/TopBar/Menu/Account").getComponent<Button>()->click();
  EXPECT_EQ(scripted().urls->opened(),
            (std::vector<std::string>{"market://details?id=com.letrova.app", "https://letrova.app/privacy-policy.html",
                                      "instagram://user?username=letrova.app"}));
}

// A name that fits gives day without leading zero, month name, year, hour and minute; seconds and
// milliseconds are dropped. Month 13 or a one-digit month does not fit, and the label is then the
// file name without its extension.
TEST(CreationImageDataTest, DateLabelReadsTheSavedPicturesNames) {
  const struct {
    const char* fileName;
    const char* label;
  } cases[] = {
      {"Letrova_2024_03_05_14_07_09_123.png", "5 Mar 2024, 14:07"},
      {"Letrova_2026_12_24_20_08_10_800_2.png", "24 Dec 2026, 20:08"},  // a second picture of one millisecond
      {"Letrova_2024_13_05_14_07_09_123.png", "Letrova_2024_13_05_14_07_09_123"},
      {"Letrova_2024_3_05_14_07_09_123.png", "Letrova_2024_3_05_14_07_09_123"},
      {"holiday.jpg", "holiday"},
  };
  for (const auto& c : cases) EXPECT_EQ(CreationImageData::dateLabel(c.fileName), c.label) << c.fileName;
}

}  // namespace
}  // namespace letrova
