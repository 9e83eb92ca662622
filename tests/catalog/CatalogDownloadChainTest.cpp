/*
 * Drives the start-up downloads in a real app against a loopback server and checks the server's
 * request log, the files under the data root, and the reader calls and log lines the fixture
 * records. Served and cached files are written first, then launch loads the scene, then frames are
 * stepped where the outcome needs them. That order matters, because start-up already sweeps
 * leftovers during launch. Where a late extra request or reader call has to be ruled out, some
 * spare frames run before the exact comparison.
 */
#include "catalog/CatalogDownloadChain.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "shell/StartUp.h"
#include "shell/StorageFolders.h"
#include "tests/catalog/ContentScene.h"

namespace letrova::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// The catalogs in the order the chain fetches them: the path on the server and where the copy lands.
struct Catalog {
  // The leading slash matches the request line. It is cut off with substr(1) before the path is
  // joined to the served root, since operator/ of std::filesystem lets an absolute right side
  // replace the left one.
  const char* path;
  // Starts with a slash because cached() joins root, folder and name as plain text.
  const char* folder;
  const char* name;
};
// Eight entries, the number chainDone() waits for; a catalog added to the chain has to be added in
// both places.
const Catalog kCatalogs[] = {
    {"/uploads/json/homecategory.json", "/TAMPLATE_JSON", "homecategory.json"},
    {"/uploads/json/homecontents.json", "/TAMPLATE_DATA_JSON", "homecontents.json"},
    {"/uploads/json/bgimages.json", "/BG_IMAGES_JSON", "bgimages.json"},
    {"/uploads/json/frameimages.json", "/FRAME_IMAGES_JSON", "frameimages.json"},
    {"/uploads/json/stickercategory.json", "/STICKER_IMAGES_CAT_JSON", "stickercategory.json"},
    {"/uploads/json/stickercontent.json", "/STICKER_IMAGES_CONTENT_JSON", "stickercontent.json"},
    {"/fontserver/uploads/json/fontcontents.json", "/FONTS_JSON", "fontcontents.json"},
    {"/uploads/json/patternimages.json", "/PATTERN_IMAGES_JSON", "patternimages.json"},
};

// Each logged request: its request line and header lines.
std::vector<std::vector<std::string>> loggedRequests(const std::string& log) {
  std::vector<std::vector<std::string>> requests;
  std::istringstream lines(log);
  std::string line;
  bool inEntry = false;
  while (std::getline(lines, line)) {
    if (line.empty()) {
      inEntry = false;
    } else if (line.rfind("=> ", 0) == 0) {
      // Such a line is kept out of the request and closes the entry, so the next ordinary line
      // opens a new one even without a blank line between them.
      inEntry = false;
    } else if (!inEntry) {
      requests.push_back({line});
      inEntry = true;
    } else {
      requests.back().push_back(line);
    }
  }
  return requests;
}

class CatalogDownloadChainTest : public ContentScene {
 protected:
  // The request lines of the catalog requests (not the probe, not the feed), in order.
  std::vector<std::string> catalogRequestLines() const {
    std::vector<std::string> lines;
    for (const auto& request : loggedRequests(readLog())) {
      const std::string& first = request.front();
      if (first.find("/index.html") == std::string::npos && first.find("customad1") == std::string::npos) {
        lines.push_back(first);
      }
    }
    return lines;
  }
  // Needs the counter at 8 and at least one recorded reader call. The second half does not tell
  // which reader ran, so the tests that wait on this compare calls in full afterwards.
  bool chainDone() const { return hub().part<CatalogDownloadChain>().catalogStepsDone == 8 && !calls.empty(); }
};

TEST_F(CatalogDownloadChainTest, OnlineTheEightCatalogsComeOneAfterAnotherWithTheTwoHeaders) {
  serveCatalogs("v2");
  startServer();
  launch(true);
  ASSERT_TRUE(runUntil([&] { return chainDone(); })) << logged;
  // Spare frames after the end, so that a ninth request or a second ReadingJSON would show up in
  // the exact comparisons below.
  runFrames(30);

  std::vector<std::string> expected;
  for (const Catalog& c : kCatalogs) expected.push_back(std::string("GET ") + c.path + " HTTP/1.1");
  EXPECT_THAT(catalogRequestLines(), ElementsAreArray(expected));
  for (const auto& request : loggedRequests(readLog())) {
    // Only the probe is exempt: the advertisement feed has to carry both headers as well, once
    // each and in this order.
    if (request.front().find("/index.html") != std::string::npos) continue;
    SCOPED_TRACE(request.front());
    std::vector<std::string> ours;
    for (const std::string& header : request) {
      if (header.rfind("Cache-Control", 0) == 0 || header.rfind("Pragma", 0) == 0) ours.push_back(header);
    }
    EXPECT_THAT(ours, ElementsAre("Cache-Control: max-age=0, no-cache, no-store", "Pragma: no-cache"));
  }
  for (const Catalog& c : kCatalogs) {
    SCOPED_TRACE(c.name);
    // Compared byte for byte, so the font catalog is expected on disk still encrypted, just as it
    // was served.
    EXPECT_EQ(readWhole(cached(c.folder, c.name)), readWhole(m_root / std::string(c.path).substr(1)));
  }
  EXPECT_EQ(readWhole(cached("/AdsData", "customad1.json")), "{\"adserver/json/customad1.json\": \"v2\"}");
  EXPECT_THAT(calls, ElementsAre("setStickerContentData", "ReadingJSON")) << "ReadingJSON once, at the end";
  EXPECT_EQ(hub().part<StartUp>().startUpBranch, "online");
}

// One catalog at a time: a slow catalog holds the next one back until it has ended.
TEST_F(CatalogDownloadChainTest, AtMostOneCatalogRequestIsInFlight) {
  serveCatalogs("v1");
  // The served file is 36 bytes, so at 200 bytes per second it takes about 0.18 seconds. That is
  // the window in which the frames below, stepped without sleeping, look for a frame catalog
  // request that came too early.
  startServer({"--fault", "/uploads/json/bgimages.json:bytesPerSecond=200", "--fault",
               "/uploads/json/bgimages.json:chunkSize=10"});
  launch(true);
  ASSERT_TRUE(runUntil([&] { return readLog().find("GET /uploads/json/bgimages.json") != std::string::npos; }));
  runFrames(20);
  EXPECT_EQ(readLog().find("/uploads/json/frameimages.json"), std::string::npos)
      << "the frame catalog waits for the background catalog";
  ASSERT_TRUE(runUntil([&] { return chainDone(); })) << logged;
  EXPECT_THAT(calls, ElementsAre("setStickerContentData", "ReadingJSON"));
}

// Failures in the middle of the chain: no partial file, the copy of an earlier start kept, the chain goes on, and
// ReadingJSON still runs once after the pattern step.
TEST_F(CatalogDownloadChainTest, AFailedStepKeepsTheEarlierCopyAndTheChainGoesOn) {
  // The server offers "v2" while the copies written below say "v1", so a copy that was wrongly
  // replaced shows in its text.
  serveCatalogs("v2");
  std::filesystem::create_directories(dataRoot() + "/BG_IMAGES_JSON");
  std::filesystem::create_directories(dataRoot() + "/FRAME_IMAGES_JSON");
  writeFile(cached("/BG_IMAGES_JSON", "bgimages.json"), "{\"copy\": \"v1\"}");
  writeFile(cached("/FRAME_IMAGES_JSON", "frameimages.json"), "{\"copy\": \"v1\"}");
  // The short body is the 43 bytes of the sticker category file against an announced 900. Four
  // steps fail, each in another way, while the font step only lacks a length and has to succeed.
  startServer({"--fault", "/uploads/json/bgimages.json:status=404",                 // an HTTP error
               "--fault", "/uploads/json/frameimages.json:dropAfter=5",             // a dropped body
               "--fault", "/uploads/json/stickercategory.json:announceLength=900",  // a short body
               "--fault", "/uploads/json/stickercontent.json:status=503", "--fault",
               "/fontserver/uploads/json/fontcontents.json:noLength=true"});  // no length: fine
  launch(true);
  ASSERT_TRUE(runUntil([&] { return chainDone(); })) << logged;
  runFrames(30);

  // Exactly eight also means that a failed step is not tried again, as a retry would add a ninth
  // line.
  EXPECT_EQ(catalogRequestLines().size(), 8u) << "every step ran";
  EXPECT_EQ(readWhole(cached("/BG_IMAGES_JSON", "bgimages.json")), "{\"copy\": \"v1\"}");
  EXPECT_EQ(readWhole(cached("/FRAME_IMAGES_JSON", "frameimages.json")), "{\"copy\": \"v1\"}");
  // The test does not create these two folders itself. is_empty throws for a path that does not
  // exist, so the folders have to be there even though both downloads failed.
  for (const char* folder : {"/STICKER_IMAGES_CAT_JSON", "/STICKER_IMAGES_CONTENT_JSON"}) {
    SCOPED_TRACE(folder);
    EXPECT_TRUE(std::filesystem::is_empty(dataRoot() + folder)) << "no partial file, no staging file";
  }
  EXPECT_FALSE(std::filesystem::is_empty(dataRoot() + "/FONTS_JSON"));
  EXPECT_EQ(readWhole(cached("/PATTERN_IMAGES_JSON", "patternimages.json")),
            "{\"uploads/json/patternimages.json\": \"v2\"}");
  for (const char* folder : {"/BG_IMAGES_JSON", "/FRAME_IMAGES_JSON"}) {
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dataRoot() + folder), std::filesystem::directory_iterator()),
        1)
        << folder << " holds its copy and nothing else";
  }
  EXPECT_THAT(calls, ElementsAre("setStickerContentData", "ReadingJSON"));
  EXPECT_THAT(logged, HasSubstr("HTTP status 404"));
}

// A server that sends the first byte of a catalog and then nothing would hold the chain, one step at a time, for
// ever; the stall limit ends that step as a failure and the chain goes on.
TEST_F(CatalogDownloadChainTest, AStalledCatalogEndsAsAFailureAndTheChainGoesOn) {
  serveCatalogs("v1");
  // One byte at a time with 60 seconds between them: runUntil gives up after about 15 seconds, so
  // the step cannot end in time by receiving its body.
  startServer({"--fault", "/uploads/json/bgimages.json:chunkSize=1", "--fault",
               "/uploads/json/bgimages.json:chunkDelayMs=60000"});
  // Has to come before launch, which copies the client's stall limit into the limits of the
  // download service.
  m_client->setStallLimit({1, std::chrono::seconds(1)});
  launch(true);
  ASSERT_TRUE(runUntil([&] { return chainDone(); })) << logged;
  EXPECT_THAT(logged, HasSubstr("stalled"));
  // The byte that did arrive must not stay behind, neither as the catalog nor as a staging file.
  EXPECT_TRUE(std::filesystem::is_empty(dataRoot() + "/BG_IMAGES_JSON"));
  EXPECT_EQ(catalogRequestLines().size(), 8u);
  EXPECT_THAT(calls, ElementsAre("setStickerContentData", "ReadingJSON"));
}

TEST_F(CatalogDownloadChainTest, OfflineNothingIsRequestedAndTheCachedCatalogsAreReadAtOnce) {
  serveCatalogs("v2");
  startServer();
  // Only the probe address points to a closed port; the content server is running, so an empty log
  // shows that the app asked for nothing rather than that nobody listened.
  launch(false);
  ASSERT_TRUE(runUntil([&] { return !hub().part<StartUp>().startUpBranch.empty(); })) << logged;
  EXPECT_EQ(hub().part<StartUp>().startUpBranch, "offline");
  // runUntil returns without another step once the branch is set, so these calls must have been
  // made by the frame that set it.
  EXPECT_THAT(calls, ElementsAre("setStickerContentData", "ReadingJSON")) << "both in the frame of the decision";
  runFrames(30);
  EXPECT_EQ(readLog(), "") << "not a single request, not even a HEAD";
  // No step is counted offline, so chainDone() would never hold here and the test waits for the
  // branch instead.
  EXPECT_EQ(hub().part<CatalogDownloadChain>().catalogStepsDone, 0);
}

TEST_F(CatalogDownloadChainTest, LeftoversOfAKilledRunAreSweptAtStartUp) {
  std::filesystem::create_directories(dataRoot() + "/BG_IMAGES");
  // A folder, not a file: an unfinished unpacking is removed whole and counts as one of the "2
  // files" in the log line.
  std::filesystem::create_directories(dataRoot() + "/TAMPLATES/.t1.unzip-AbC123");
  writeFile(dataRoot() + "/BG_IMAGES/.bg_1.png.part-x1Y2z3", "partial");
  writeFile(dataRoot() + "/BG_IMAGES/bg_2.png", "whole");
  // No frame is stepped before the checks, so this sweep has to finish within launch itself,
  // unlike the album's.
  launch(false);
  EXPECT_FALSE(std::filesystem::exists(dataRoot() + "/BG_IMAGES/.bg_1.png.part-x1Y2z3"));
  EXPECT_FALSE(std::filesystem::exists(dataRoot() + "/TAMPLATES/.t1.unzip-AbC123"));
  EXPECT_TRUE(std::filesystem::exists(dataRoot() + "/BG_IMAGES/bg_2.png"));
  EXPECT_THAT(logged, HasSubstr("removed 2 files left by an earlier run"));
}

// Stands for a save: awaits the album's sweep, then notes whether the sweep's leftover was still there.
Task awaitAlbumSweep(const Scene& scene, std::filesystem::path leftover, int& resumed, bool& leftoverSeen) {
  // The coroutine keeps its own copy of leftover, because the caller's temporary path is gone when
  // it resumes. resumed and leftoverSeen are references, so the caller's variables have to outlive
  // the task.
  co_await StartUp::albumSwept(scene);
  ++resumed;
  leftoverSeen = std::filesystem::exists(leftover);
}

// The album is swept on a worker, outside the first frame; what writes to it waits until that is done.
TEST_F(CatalogDownloadChainTest, TheAlbumIsSweptOnAWorkerAndWhatWritesThereWaitsForIt) {
  // kAlbum begins with a separator; without substr(1) the join would drop the fixture's folder and
  // point outside it.
  const std::filesystem::path album = m_folder / "home/Pictures" / std::string(StorageFolders::kAlbum).substr(1);
  std::filesystem::create_directories(album);
  writeFile((album / ".Letrova_2027.png.tmp-Xy12Zq").string(), "staged");
  writeFile((album / "Letrova_2027.png").string(), "whole");
  launch(false);
  const Scene& scene = app->scene();
  EXPECT_FALSE(StartUp::albumSwept(scene).isComplete()) << "handed back by a frame, none stepped yet";
  int resumed = 0;
  // Starts as true, so a task that never resumed could not pass for one that found the leftover
  // gone.
  bool leftoverSeen = true;
  hub().startTask(awaitAlbumSweep(scene, album / ".Letrova_2027.png.tmp-Xy12Zq", resumed, leftoverSeen));

  ASSERT_TRUE(workers->settle(10.0));
  EXPECT_EQ(resumed, 1);
  EXPECT_FALSE(leftoverSeen);
  EXPECT_TRUE(std::filesystem::exists(album / "Letrova_2027.png"));
  // With the sweep over, the hub no longer holds its job and a later caller gets a task that is
  // already complete, so it need not wait.
  EXPECT_TRUE(StartUp::albumSwept(scene).isComplete());
  EXPECT_FALSE(layerCreator::context(scene).albumSweep.has_value());
  EXPECT_THAT(logged, HasSubstr("removed 1 files left by an earlier run"));
}

}  // namespace
}  // namespace letrova::test
