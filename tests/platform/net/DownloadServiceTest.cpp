// The download service against the content server on loopback: the headers and the body limit of every kind, the
// file that takes its target's place only when whole and accepted, cancel, and the bodies kept in memory.

#include "platform/net/DownloadService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "platform/formats/IoError.h"
#include "tests/platform/net/ServedFolderTest.h"

namespace letrova {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Adds a cache folder next to the served files as the place where downloads land, so a listing of
// it shows both finished targets and any leftover staging file.
class DownloadServiceTest : public ServedFolderTest {
 protected:
  void SetUp() override {
    // Must run first, as m_cache is built from the m_folder of the base class.
    ServedFolderTest::SetUp();
    m_cache = m_folder / "cache";
    std::filesystem::create_directories(m_cache);
  }

  // Pumps until the download ends and returns its result. A download that never ends is reported
  // with its address, and the test goes on with the result as it stands.
  DownloadResult finished(const Download& download) {
    EXPECT_TRUE(pumpUntil([&] { return download.isDone(); })) << download.url();
    return download.result();
  }

  std::vector<std::string> cacheListing() const { return listing(m_cache); }

  std::filesystem::path m_cache;
};

// Small limits, one a kind, so that a body one byte over each is a few kilobytes.
DownloadLimits smallLimits() {
  // Each kind gets a different number, so a limit applied to the wrong kind shows up. The numbers
  // also name the test files.
  DownloadLimits limits;
  limits.catalog = 1000;
  limits.picture = 2000;
  limits.font = 3000;
  limits.package = 4000;
  limits.feed = 5000;
  limits.probe = 6000;
  return limits;
}

// For each kind, a body of exactly the limit is stored whole and one of limit + 1 bytes is
// refused, both to a file and to memory. For Catalog that is 1000 and 1001 bytes.
TEST_F(DownloadServiceTest, EachKindTakesABodyUpToItsLimitAndRefusesOneByteMore) {
  struct Case {
    DownloadKind kind;
    std::size_t limit;
  };
  const Case cases[] = {{DownloadKind::Catalog, 1000}, {DownloadKind::Picture, 2000}, {DownloadKind::Font, 3000},
                        {DownloadKind::Package, 4000}, {DownloadKind::Feed, 5000},    {DownloadKind::Probe, 6000}};
  std::vector<std::string> faults;
  for (const Case& c : cases) {
    const std::string n = std::to_string(c.limit);
    writeFile("at" + n + ".bin", patternBytes(c.limit, 1));
    writeFile("over" + n + ".bin", patternBytes(c.limit + 1, 1));
    // Without a length the limit holds as the bytes arrive, not only against the announced length.
    for (const char* name : {"at", "over"}) {
      faults.insert(faults.end(), {"--fault", "/" + std::string(name) + n + ".bin:noLength=true"});
    }
  }
  startServer(faults);
  DownloadService service(*m_client, smallLimits());
  for (const Case& c : cases) {
    const std::string n = std::to_string(c.limit);
    SCOPED_TRACE("limit " + n);
    const DownloadResult at = finished(service.toFile(c.kind, url("/at" + n + ".bin"), m_cache / ("at" + n)));
    EXPECT_TRUE(at.ok) << at.error;
    EXPECT_EQ(readWhole(m_cache / ("at" + n)), patternBytes(c.limit, 1));

    const DownloadResult over = finished(service.toFile(c.kind, url("/over" + n + ".bin"), m_cache / ("over" + n)));
    EXPECT_FALSE(over.ok);
    EXPECT_LE(over.bytes, c.limit) << "the excess never reaches the sink";
    EXPECT_FALSE(std::filesystem::exists(m_cache / ("over" + n)));

    const DownloadResult inMemory = finished(service.toMemory(c.kind, url("/over" + n + ".bin")));
    EXPECT_FALSE(inMemory.ok);
    EXPECT_TRUE(inMemory.body.empty());
  }
  // Six kinds leave six files: the refused ones must remove whatever they had staged.
  EXPECT_EQ(cacheListing().size(), std::size(cases)) << "only the bodies within their limits, no staging file";
  // smallLimits leaves the stall limit at its default, so the client must now hold that default.
  EXPECT_EQ(m_client->stallLimit().bytesPerSecond, DownloadLimits().stall.bytesPerSecond)
      << "the service sets the client's stall limit";
}

TEST_F(DownloadServiceTest, EveryDownloadSendsTheNoCacheHeadersInOrder) {
  writeFile("a.json", "{}");
  startServer();
  DownloadService service(*m_client);
  ASSERT_TRUE(finished(service.toFile(DownloadKind::Catalog, url("/a.json"), m_cache / "a.json")).ok);
  ASSERT_TRUE(finished(service.toMemory(DownloadKind::Probe, url("/a.json"))).ok);
  const std::string log = readLog();
  std::size_t requests = 0;
  // Cuts the log into entries, each from its request line to the "=>" of the answer, so the
  // headers are matched within one request and not across two. Searching on from at + 1 finds the
  // next entry.
  for (std::size_t at = log.find("GET /a.json"); at != std::string::npos; at = log.find("GET /a.json", at + 1)) {
    const std::string entry = log.substr(at, log.find("=>", at) - at);
    EXPECT_THAT(entry, HasSubstr("Cache-Control: max-age=0, no-cache, no-store\nPragma: no-cache\n"));
    ++requests;
  }
  EXPECT_EQ(requests, 2u);
}

TEST_F(DownloadServiceTest, ACheckSeesTheWholeBodyBeforeItTakesThePlaceOfTheEarlierCopy) {
  writeFile("feed.json", "not json");
  writeFile("good.json", "{\"ok\": 1}");
  writeFile(m_cache / "feed.json", "earlier copy");
  startServer();
  DownloadService service(*m_client);
  std::string seen;
  // Runs on the staged file and refuses it by throwing. It also keeps what it read, to prove that
  // the body was already whole at that point.
  const auto refuseUnlessBraced = [&](const std::filesystem::path& staged) {
    seen = readWhole(staged);
    if (seen.front() != '{') throw std::runtime_error("no JSON object in " + staged.filename().string());
  };
  // The target already holds a file, so a refusal must leave the old bytes and carry the
  // exception's text in the error.
  const DownloadResult refused =
      finished(service.toFile(DownloadKind::Feed, url("/feed.json"), m_cache / "feed.json", refuseUnlessBraced));
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(seen, "not json");
  EXPECT_THAT(refused.error, HasSubstr("no JSON object"));
  EXPECT_EQ(readWhole(m_cache / "feed.json"), "earlier copy");

  const DownloadResult accepted =
      finished(service.toFile(DownloadKind::Feed, url("/good.json"), m_cache / "feed.json", refuseUnlessBraced));
  EXPECT_TRUE(accepted.ok) << accepted.error;
  EXPECT_EQ(readWhole(m_cache / "feed.json"), "{\"ok\": 1}");
  EXPECT_THAT(cacheListing(), ElementsAre("feed.json"));
}

TEST_F(DownloadServiceTest, ACancelledDownloadStoresNothingAndProgressFollowsTheBody) {
  writeFile("slow.bin", patternBytes(40000, 2));
  writeFile(m_cache / "slow.bin", "earlier copy");
  // 40000 bytes at 20000 a second take about two seconds, in steps of 5 percent, so progress
  // passes 0.1 long before the end and the cancel hits a running transfer.
  startServer({"--fault", "/slow.bin:bytesPerSecond=20000", "--fault", "/slow.bin:chunkSize=2000"});
  DownloadService service(*m_client);
  Download download = service.toFile(DownloadKind::Package, url("/slow.bin"), m_cache / "slow.bin");
  ASSERT_TRUE(pumpUntil([&] { return download.progress() > 0.1f; }));
  EXPECT_LT(download.progress(), 1.0f);
  download.cancel();
  // The result is read after pumping, as for any other download; a cancel sets ok to false and
  // cancelled to true.
  const DownloadResult result = finished(download);
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.cancelled);
  EXPECT_THAT(result.error, HasSubstr("cancelled"));
  EXPECT_EQ(readWhole(m_cache / "slow.bin"), "earlier copy");
  EXPECT_THAT(cacheListing(), ElementsAre("slow.bin"));
}

TEST_F(DownloadServiceTest, AMemoryDownloadKeepsItsBodyAProbeDropsItAndErrorsNameTheAddress) {
  writeFile("feed.json", "{\"customads\": []}");
  startServer({"--fault", "/gone.json:status=404"});
  DownloadService service(*m_client);
  const DownloadResult feed = finished(service.toMemory(DownloadKind::Feed, url("/feed.json")));
  EXPECT_TRUE(feed.ok);
  EXPECT_EQ(std::string(feed.body.begin(), feed.body.end()), "{\"customads\": []}");
  EXPECT_EQ(feed.status, 200);
  // The body moves out of a finished download whole, once.
  Download taken = service.toMemory(DownloadKind::Feed, url("/feed.json"));
  ASSERT_TRUE(finished(taken).ok);
  // finished returned a result while taken still held its body, so the body can be moved out here.
  // Afterwards the result's body is empty, but bytes still says 17, the length of the served text.
  const std::vector<uint8_t> body = taken.takeBody();
  EXPECT_EQ(std::string(body.begin(), body.end()), "{\"customads\": []}");
  EXPECT_TRUE(taken.result().body.empty());
  EXPECT_EQ(taken.result().bytes, 17u);

  // A probe counts the bytes it received but keeps none of them, even when asked for in memory.
  const DownloadResult probe = finished(service.toMemory(DownloadKind::Probe, url("/feed.json")));
  EXPECT_TRUE(probe.ok);
  EXPECT_TRUE(probe.body.empty());
  EXPECT_EQ(probe.bytes, 17u);

  const DownloadResult gone = finished(service.toMemory(DownloadKind::Feed, url("/gone.json")));
  EXPECT_FALSE(gone.ok);
  EXPECT_EQ(gone.status, 404);
  EXPECT_THAT(gone.error, HasSubstr(url("/gone.json")));

  // A target in a folder that does not exist is refused by toFile itself with an exception, so no
  // download starts and there is no result to wait for.
  EXPECT_THROW((void)service.toFile(DownloadKind::Catalog, url("/feed.json"), m_cache / "NO_FOLDER" / "f.json"),
               IoError);
}

}  // namespace
}  // namespace letrova
