#include "catalog/ImageDownloader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <utility>

#include "catalog/PatternItem.h"
#include "platform/gfx/Texture.h"
#include "platform/scene/Node.h"
#include "platform/views/ImageView.h"
#include "platform/views/TextView.h"
#include "platform/workers/WorkerPool.h"
#include "shell/Const.h"
#include "tests/catalog/ContentScene.h"

namespace letrova::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A PNG of width x 1 pixels: its width tells the pictures apart, and its length differs with it.
std::string png(int width) {
  auto picture = gfx::Texture::create(width, 1, "p");
  const std::vector<uint8_t> bytes = picture->encodePng();
  return std::string(bytes.begin(), bytes.end());
}

class ImageDownloaderTest : public ContentScene {
 protected:
  ImageDownloader& cache() const { return *ImageDownloader::Instance(app->scene()); }
  ImageView& target() const { return *app->scene().find("/Target")->getComponent<ImageView>(); }
  int targetWidth() const { return target().texture() ? target().texture()->width() : 0; }
  // The cache file of a background picture.
  std::string cacheFile(const std::string& name) const { return dataRoot() + "/BG_IMAGES/" + name; }
  std::string address(const std::string& name) const { return url("/images/bg_category/" + name); }
  // Asks for a background picture for the target view and runs until every request has ended.
  void request(const std::string& name) {
    cache().downloadImage(address(name), {}, Ref<ImageView>(&target()), "/BG_IMAGES/");
    ASSERT_TRUE(runUntil([&] { return cache().requestsInFlight == 0; }));
  }
  int count(const std::string& requestLine) const {
    const std::string log = readLog();
    int n = 0;
    for (std::size_t at = log.find(requestLine); at != std::string::npos; at = log.find(requestLine, at + 1)) ++n;
    return n;
  }
  void startOnline(const std::vector<std::string>& faults = {}) {
    writeFile("index.html", "<html></html>");
    startServer(faults);
    launch(true);
    // Online, and the catalog chain through, so that the log holds only the requests of the test from here on.
    ASSERT_TRUE(runUntil([&] { return layerCreator::context(app->scene()).isInternetAvailable && calls.size() == 2; }))
        << logged;
  }
  void cacheCopy(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(dataRoot() + "/BG_IMAGES");
    writeFile(cacheFile(name), bytes);
  }
};

// What the size check decides for a cached copy, by what the server answers to its HEAD; a stale copy is replaced
// only by a new one that arrived whole and is a picture.
TEST_F(ImageDownloaderTest, TheSizeCheckKeepsAFreshCopyAndReplacesAStaleOne) {
  struct Case {
    const char* name;
    std::string served;  // empty: no such file on the server
    std::vector<std::string> faults;
    bool downloads;
    int shownWidth;
    bool replaced;  // the cache file holds what was served afterwards, else the earlier copy
  };
  const std::string cachedCopy = png(10);
  const std::vector<Case> cases = {
      {"fresh.png", png(10), {}, false, 10, false},
      {"other-length.png", png(200), {}, true, 200, true},
      {"no-length.png", png(11), {"/images/bg_category/no-length.png:noLength=true"}, true, 11, true},
      {"server-error.png", png(200), {"/images/bg_category/server-error.png:status=503"}, false, 10, false},
      // Stale, but the new copy does not arrive whole (or at all), or is no picture: the old one stays and shows.
      {"broken-download.png", png(200), {"/images/bg_category/broken-download.png:dropAfter=40"}, true, 10, false},
      {"gone.png", "", {}, true, 10, false},
      {"not-a-picture.png", "<html>moved</html>", {}, true, 10, false},
  };
  std::vector<std::string> faults;
  for (const Case& c : cases) {
    if (!c.served.empty()) writeFile("images/bg_category/" + std::string(c.name), c.served);
    cacheCopy(c.name, cachedCopy);
    for (const std::string& fault : c.faults) {
      faults.push_back("--fault");
      faults.push_back(fault);
    }
  }
  startOnline(faults);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target().setTexture(nullptr);
    request(c.name);
    EXPECT_EQ(count(std::string("HEAD /images/bg_category/") + c.name), 1);
    EXPECT_EQ(count(std::string("GET /images/bg_category/") + c.name), c.downloads ? 1 : 0);
    EXPECT_EQ(targetWidth(), c.shownWidth);
    EXPECT_EQ(readWhole(cacheFile(c.name)), c.replaced ? c.served : cachedCopy);
  }
  EXPECT_EQ(listing(dataRoot() + "/BG_IMAGES").size(), cases.size()) << "no staging file is left";
}

// A picture that arrived is decoded and written by a worker, not in the frame: with every worker held, the
// transfer ends and frames go on, but nothing is shown or stored until a worker is free.
TEST_F(ImageDownloaderTest, PicturesAreDecodedAndStoredByTheWorkers) {
  writeFile("images/bg_category/held.png", png(17));
  startOnline();
  struct Gate {
    std::promise<void> opened;
    std::shared_future<void> wait = opened.get_future().share();
    bool open = false;
    void release() {
      if (!std::exchange(open, true)) opened.set_value();
    }
    ~Gate() { release(); }  // a failed check must not leave the workers held, or the pool never ends
  } gate;
  std::vector<WorkerJob<int>> holds;
  for (int i = 0; i < workers->threadCount(); ++i) {
    holds.push_back(workers->run([wait = gate.wait] {
      wait.wait();
      return 0;
    }));
  }
  cache().downloadImage(address("held.png"), {}, Ref<ImageView>(&target()), "/BG_IMAGES/");
  ASSERT_TRUE(
      runUntil([&] { return count("GET /images/bg_category/held.png") == 1 && m_client->inFlightCount() == 0; }));
  runFrames(5);
  EXPECT_EQ(targetWidth(), 0);
  EXPECT_FALSE(std::filesystem::exists(cacheFile("held.png")));
  EXPECT_EQ(cache().requestsInFlight, 1);
  gate.release();
  ASSERT_TRUE(runUntil([&] { return cache().requestsInFlight == 0; }));
  EXPECT_EQ(targetWidth(), 17);
  EXPECT_EQ(readWhole(cacheFile("held.png")), png(17));
}

// The picture shown is the one that arrived, decoded from its bytes: a cache file that cannot be written (its
// name is taken by a folder here) does not keep it off the screen, and leaves nothing half-written behind.
TEST_F(ImageDownloaderTest, APictureThatCannotBeCachedIsStillShown) {
  writeFile("images/bg_category/blocked.png", png(23));
  startOnline();
  std::filesystem::create_directories(cacheFile("blocked.png"));
  request("blocked.png");
  EXPECT_EQ(count("GET /images/bg_category/blocked.png"), 1);
  EXPECT_EQ(targetWidth(), 23);
  EXPECT_TRUE(std::filesystem::is_directory(cacheFile("blocked.png")));
  EXPECT_EQ(listing(dataRoot() + "/BG_IMAGES"), std::vector<std::string>{"blocked.png"});
  EXPECT_THAT(logged, HasSubstr(cacheFile("blocked.png") + ": Is a directory; shown, not cached"));
}

// Offline, with the server out of reach: the cached picture loads without a size check, a missing one stays blank.
TEST_F(ImageDownloaderTest, OfflineCachedPicturesLoadAndMissingOnesStayBlank) {
  cacheCopy("here.png", png(7));
  launch(false);  // no server: the probe and any request fail
  // Nothing is asked for until the start-up has settled on being offline, as the result would
  // otherwise not be about that state.
  ASSERT_TRUE(runUntil([&] { return logged.find("start-up: offline") != std::string::npos; }));
  const std::string base = Const::bg_images_path();
  cache().downloadImage(base + "here.png", {}, Ref<ImageView>(&target()), "/BG_IMAGES/");
  ASSERT_TRUE(runUntil([&] { return cache().requestsInFlight == 0; }));
  EXPECT_EQ(targetWidth(), 7);
  EXPECT_THAT(logged, ::testing::Not(HasSubstr("response header is null"))) << "no size check was tried";
  // Without this the picture from the first half would still be there, and a width of 0 could not
  // show that nothing was loaded.
  target().setTexture(nullptr);
  cache().downloadImage(base + "missing.png", {}, Ref<ImageView>(&target()), "/BG_IMAGES/");
  ASSERT_TRUE(runUntil([&] { return cache().requestsInFlight == 0; }));
  EXPECT_EQ(targetWidth(), 0);
  EXPECT_FALSE(std::filesystem::exists(cacheFile("missing.png")));
}

TEST_F(ImageDownloaderTest, TwoRequestsForOneFileShareOneDownload) {
  writeFile("images/bg_category/shared.png", png(12));
  // Chunks of 20 bytes with 50 ms between them keep the first transfer running while the other two
  // requests join it.
  startOnline({"--fault", "/images/bg_category/shared.png:chunkDelayMs=50", "--fault",
               "/images/bg_category/shared.png:chunkSize=20"});
  Node& item = *app->scene().find("/Item");
  cache().downloadImage(address("shared.png"), {}, Ref<ImageView>(&target()), "/BG_IMAGES/");
  cache().downloadImage(address("shared.png"), NodeRef(&item), {}, "/BG_IMAGES/");
  // Set before any frame runs: an item takes a picture only if its address is still that picture's
  // when it arrives.
  item.getComponent<PatternItem>()->address = address("shared.png");
  cache().downloadImage(address("shared.png"), {}, {}, "/BG_IMAGES/");  // no target: cached only
  ASSERT_TRUE(runUntil([&] { return cache().requestsInFlight == 0; }));
  // Three requests, one GET: both targets below must be served from the same download.
  EXPECT_EQ(count("GET /images/bg_category/shared.png"), 1);
  EXPECT_EQ(targetWidth(), 12);
  ASSERT_NE(item.getComponent<PatternItem>()->texture(), nullptr);
  EXPECT_EQ(item.getComponent<PatternItem>()->texture()->width(), 12);
}

TEST_F(ImageDownloaderTest, ALatePictureForARecycledItemIsDropped) {
  writeFile("images/bg_category/old.png", png(30));
  writeFile("images/bg_category/new.png", png(40));
  // The old picture trickles in at 400 bytes per second while the new one comes at full speed,
  // which makes the one asked for first arrive last.
  startOnline({"--fault", "/images/bg_category/old.png:bytesPerSecond=400", "--fault",
               "/images/bg_category/old.png:chunkSize=40"});
  PatternItem& item = *app->scene().find("/Item")->getComponent<PatternItem>();
  cache().downloadImage(address("old.png"), NodeRef(&item.node()), {}, "/BG_IMAGES/");
  item.address = address("new.png");  // the item now stands for another picture
  cache().downloadImage(address("new.png"), NodeRef(&item.node()), {}, "/BG_IMAGES/");
  // Waits for both requests; stopping at the new picture would end the test before the old one
  // could overwrite it.
  ASSERT_TRUE(runUntil([&] { return cache().requestsInFlight == 0; }));
  ASSERT_NE(item.texture(), nullptr);
  EXPECT_EQ(item.texture()->width(), 40) << "the old picture arrived last and was dropped";
  EXPECT_TRUE(std::filesystem::exists(cacheFile("old.png"))) << "it is still cached";
}

TEST_F(ImageDownloaderTest, FontsComeFromTheirFolderOrFromTheFontServerByName) {
  const std::string dejavu = readWhole("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  ASSERT_FALSE(dejavu.empty());
  writeFile("fontserver/uploads/android/font_contents/Remote", dejavu);
  startOnline();
  std::filesystem::create_directories(dataRoot() + "/FONTS");
  writeFile(dataRoot() + "/FONTS/Present", dejavu);
  TextView& text = *app->scene().find("/Text")->getComponent<TextView>();
  TextView& mask = *app->scene().find("/Mask")->getComponent<TextView>();
  hub().selectedText = {Ref<TextView>(&text)};
  hub().maskSelectedText = {Ref<TextView>(&mask)};

  cache().dowloadAndSetFont("Present");
  runFrames(2);
  ASSERT_NE(text.font(), nullptr);
  EXPECT_EQ(text.font()->name(), "Present");
  EXPECT_EQ(mask.font()->name(), "Present") << "the mask copy follows, so a pattern fills the letters shown";
  // The start-up's catalog chain runs beside this test, so the log is searched for the font alone.
  EXPECT_THAT(readLog(), Not(HasSubstr("Present"))) << "no request for a font on the device";

  // A bare name, as documents store it. Another layer is selected while it downloads: the font goes to the views
  // that asked.
  cache().dowloadAndSetFont("Remote");
  TextView& other = *app->scene().find("/Other")->getComponent<TextView>();
  hub().selectedText = {Ref<TextView>(&other)};
  hub().maskSelectedText = {};
  ASSERT_TRUE(runUntil([&] { return text.font()->name() == "Remote"; })) << logged;
  EXPECT_THAT(readLog(), HasSubstr("GET /fontserver/uploads/android/font_contents/Remote HTTP/1.1"));
  EXPECT_EQ(readWhole(dataRoot() + "/FONTS/Remote"), dejavu);
  EXPECT_EQ(mask.font()->name(), "Remote");
  EXPECT_EQ(other.font(), nullptr) << "the layer selected meanwhile keeps its font";
  hub().selectedText = {Ref<TextView>(&text)};

  cache().dowloadAndSetFont("Missing");
  ASSERT_TRUE(runUntil([&] { return cache().requestsInFlight == 0; }));
  EXPECT_EQ(text.font()->name(), "Remote") << "a font that cannot be had leaves the selection's font";
  EXPECT_FALSE(std::filesystem::exists(dataRoot() + "/FONTS/Missing"));
}

}  // namespace
}  // namespace letrova::test
