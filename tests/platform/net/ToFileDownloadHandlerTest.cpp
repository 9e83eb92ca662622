/*
 * Downloads files from the loopback server into a cache folder through ToFileDownloadHandler and
 * checks which bytes and file names end up there. Most tests follow one path: write a file under
 * the served root, start the server with fault rules that bend its reply, download, then compare
 * the sink's counters and the cache folder with what was sent. Two tests drive the request by hand
 * to look at the sink, or cancel it, halfway through, and the last one calls the sink directly
 * with no server at all.
 */
#include "platform/net/ToFileDownloadHandler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/formats/IoError.h"
#include "tests/platform/net/ServedFolderTest.h"

namespace letrova {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ToFileDownloadHandlerTest : public ServedFolderTest {
 protected:
  void SetUp() override {
    // The base goes first because the cache path is built on m_folder.
    ServedFolderTest::SetUp();
    m_cache = m_folder / "cache";
    // The handler's constructor throws IoError when the target's folder does not exist, so it is
    // made before any sink.
    std::filesystem::create_directories(m_cache);
  }

  // Downloads path into the cache folder under name through a fresh sink, the way the app does: cancel on a
  // network or HTTP error, release otherwise. Returns the sink.
  std::shared_ptr<ToFileDownloadHandler> download(const std::string& path, const std::string& name) {
    auto sink = std::make_shared<ToFileDownloadHandler>(std::vector<uint8_t>(65536), (m_cache / name).string());
    auto request = m_client->get(url(path));
    request->setDownloadHandler(sink);
    request->send();
    pumpUntilDone(*request);
    // The request's outcome is read, and the sink canceled, before dispose. The sink is shared, so
    // callers can still read its counters after the request is disposed of.
    if (request->isNetworkError() || request->isHttpError()) sink->Cancel();
    request->dispose();
    return sink;
  }

  // The names in the cache folder, staging files included.
  std::vector<std::string> cacheListing() const { return listing(m_cache); }

  std::filesystem::path m_cache;
};

TEST_F(ToFileDownloadHandlerTest, AWholeBodyTakesThePlaceOfTheEarlierCopy) {
  // Larger than two of the 65536-byte buffers (2 * 65536 = 131072), so the body cannot pass
  // through the buffer in one fill.
  const std::string body = patternBytes(150000, 1);
  writeFile("uploads/json/bgimages.json", body);
  writeFile(m_cache / "bgimages.json", "earlier copy");
  startServer();

  const auto sink = download("/uploads/json/bgimages.json", "bgimages.json");
  EXPECT_TRUE(sink->isComplete());
  EXPECT_EQ(sink->expected, 150000);
  EXPECT_EQ(sink->received, 150000);
  EXPECT_FLOAT_EQ(sink->GetProgress(), 1.0f);
  EXPECT_TRUE(sink->GetData().empty());
  EXPECT_EQ(readWhole(m_cache / "bgimages.json"), body);
  EXPECT_THAT(cacheListing(), ElementsAre("bgimages.json"));
}

// Each failure leaves the target as it was: the earlier copy where there was one, nothing where there was none,
// and never a staging file.
TEST_F(ToFileDownloadHandlerTest, AFailedTransferLeavesTheTargetAsItWas) {
  for (const char* name : {"missing.json", "dropped.bin", "short.bin", "error.json", "redirected.json"}) {
    // missing.json is never written, so the server has no such file under its root.
    if (std::string(name) != "missing.json") writeFile(name, patternBytes(20000, 2));
  }
  // Both transfer faults act on 20000-byte files: one connection drops after 5000 bytes, the other
  // reply announces 25000 and so ends 5000 short.
  startServer({"--fault", "/dropped.bin:dropAfter=5000", "--fault", "/short.bin:announceLength=25000", "--fault",
               "/error.json:status=503", "--fault", "/redirected.json:status=300"});
  struct Case {
    const char* name;
    int32_t received;
  };
  // A received of -1 means the count is not checked for that case.
  const Case cases[] = {
      {"missing.json", -1}, {"dropped.bin", 5000},   {"short.bin", 20000},
      {"error.json", -1},   {"redirected.json", -1},  // a final 3xx is not the resource
  };
  // The pass without earlier copies has to come last: it removes each target the first pass left,
  // which is why the folder can be expected empty at the end.
  for (const bool earlierCopy : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (earlierCopy ? " over an earlier copy" : " without one"));
      const std::filesystem::path target = m_cache / c.name;
      std::filesystem::remove(target);
      if (earlierCopy) writeFile(target, "earlier copy");
      const auto sink = download(std::string("/") + c.name, c.name);
      EXPECT_FALSE(sink->isComplete());
      if (c.received >= 0) {
        EXPECT_EQ(sink->received, c.received);
      }
      if (earlierCopy) {
        EXPECT_EQ(readWhole(target), "earlier copy");
      } else {
        EXPECT_FALSE(std::filesystem::exists(target));
      }
    }
  }
  EXPECT_THAT(cacheListing(), IsEmpty()) << "no staging file is left behind";
}

TEST_F(ToFileDownloadHandlerTest, ABodyWithoutALengthIsWrittenWholeWhileProgressStaysZero) {
  const std::string body = patternBytes(40000, 3);
  writeFile("fontcontents.json", body);
  // Pieces of 7000 split the 40000 bytes into five full ones and a last one of 5000. With no
  // length announced, expected stays -1 and progress stays 0 even once the sink is complete.
  startServer({"--fault", "/fontcontents.json:noLength=true", "--fault", "/fontcontents.json:chunkSize=7000"});
  const auto sink = download("/fontcontents.json", "fontcontents.json");
  EXPECT_EQ(sink->expected, -1);
  EXPECT_FLOAT_EQ(sink->GetProgress(), 0.0f);
  EXPECT_TRUE(sink->isComplete());
  EXPECT_EQ(readWhole(m_cache / "fontcontents.json"), body);
}

TEST_F(ToFileDownloadHandlerTest, ProgressIsAQuarterAfter250Of1000AnnouncedBytes) {
  writeFile("quarter.bin", patternBytes(1000, 4));
  // Four pieces of 250 bytes, with a pause that gives the test time to stop pumping after the
  // first.
  startServer({"--fault", "/quarter.bin:chunkSize=250", "--fault", "/quarter.bin:chunkDelayMs=150"});
  auto sink = std::make_shared<ToFileDownloadHandler>(std::vector<uint8_t>(65536), (m_cache / "quarter.bin").string());
  auto request = m_client->get(url("/quarter.bin"));
  request->setDownloadHandler(sink);
  request->send();
  // With >= the wait also ends if more than one piece has arrived; the next line then fails at
  // once instead of the wait running to its limit.
  ASSERT_TRUE(pumpUntil([&] { return sink->received >= 250; }));
  ASSERT_EQ(sink->received, 250);
  EXPECT_EQ(sink->expected, 1000);
  EXPECT_FLOAT_EQ(sink->GetProgress(), 0.25f);
  EXPECT_FLOAT_EQ(sink->getProgressToDownload(), 0.25f);
  EXPECT_FLOAT_EQ(request->downloadProgress(), 0.25f);
  pumpUntilDone(*request);
  EXPECT_TRUE(sink->isComplete());
}

TEST_F(ToFileDownloadHandlerTest, ACancelMidTransferCountsLaterPiecesButLeavesNoFile) {
  writeFile("slow.bin", patternBytes(4000, 5));
  startServer({"--fault", "/slow.bin:chunkSize=1000", "--fault", "/slow.bin:chunkDelayMs=50"});
  const std::filesystem::path target = m_cache / "slow.bin";
  auto sink = std::make_shared<ToFileDownloadHandler>(std::vector<uint8_t>(65536), target.string());
  auto request = m_client->get(url("/slow.bin"));
  request->setDownloadHandler(sink);
  request->send();
  // Waits for a first piece so that the cancel happens with the transfer under way and bytes
  // already received.
  ASSERT_TRUE(pumpUntil([&] { return sink->received > 0; }));
  sink->Cancel();
  EXPECT_TRUE(sink->canceled);
  EXPECT_THAT(cacheListing(), IsEmpty()) << "the cancel deleted what was written";

  pumpUntilDone(*request);  // the client goes on delivering and completes
  EXPECT_FALSE(request->isNetworkError()) << request->error();
  EXPECT_EQ(sink->received, 4000) << "later pieces are still counted";
  EXPECT_FALSE(sink->isComplete());
  EXPECT_THAT(cacheListing(), IsEmpty()) << "the file does not reappear when the transfer completes";
}

TEST_F(ToFileDownloadHandlerTest, TheSinkRefusesEmptyPiecesAndNeedsItsFolder) {
  ToFileDownloadHandler sink(std::vector<uint8_t>(16), (m_cache / "a.bin").string());
  const uint8_t byte = 7;
  EXPECT_FALSE(sink.ReceiveData(nullptr, 1));
  EXPECT_FALSE(sink.ReceiveData(&byte, 0));
  EXPECT_TRUE(sink.ReceiveData(&byte, 1));
  // One, not two or three: the refused calls added nothing to the count.
  EXPECT_EQ(sink.received, 1);
  // NO_FOLDER is never created; the constructor itself throws, before any data arrives.
  EXPECT_THROW(ToFileDownloadHandler(std::vector<uint8_t>(16), (m_cache / "NO_FOLDER" / "a.bin").string()), IoError);
}

}  // namespace
}  // namespace letrova
