/*
 * Runs the HTTP client against the content server on loopback, with fault rules that force drops,
 * stalls, redirects and slow bodies. A test gets a request from m_client, attaches a handler,
 * sends it and pumps; pieces and callbacks arrive while pumping, so nothing moves between pumps.
 * RecordingSink notes the handler calls in order, which lets tests check both what was delivered
 * and what must not follow a failure. Headers and the body limit have to be set before send, since
 * changing them later throws. The last tests cover the client's own life: closed with requests
 * still open, or waiting for libcurl to be loaded.
 */
#include "platform/net/DownloadHandler.h"
#include "platform/net/DownloadHandlerBuffer.h"
#include "platform/net/DownloadHandlerTexture.h"
#include "platform/gfx/Texture.h"
#include "platform/net/HttpClient.h"
#include "tests/platform/net/ServedFolderTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace letrova {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

// A streaming sink like the file sink of the catalog downloads: it records every call the client makes, in order,
// and writes the body to a file when given one.
class RecordingSink : public DownloadHandler {
 public:
  // bufferSize becomes the size of the receive buffer and with it the largest piece the client may
  // hand over. Without a file the sink only records.
  explicit RecordingSink(std::size_t bufferSize, const std::filesystem::path& file = {})
      : DownloadHandler(std::vector<uint8_t>(bufferSize)) {
    if (!file.empty()) {
      m_out.open(file, std::ios::binary | std::ios::trunc);
    }
  }

  // Records, counts and writes the piece before asking onPiece, so a piece that is then refused,
  // or during which onPiece throws, is still in the records.
  bool ReceiveData(const uint8_t* data, int length) override {
    events.push_back("data");
    pieces.push_back(length);
    const std::span<uint8_t> buffer = receiveBuffer();
    // Every piece must start at the front of the receive buffer and fit in it. The flag is
    // combined with its old value, so one bad piece leaves it false for good.
    piecesInBuffer = piecesInBuffer && data == buffer.data() && static_cast<std::size_t>(length) <= buffer.size();
    received += static_cast<uint64_t>(length);
    if (m_out.is_open()) {
      m_out.write(reinterpret_cast<const char*>(data), length);
    }
    // Taken after received has grown, so the entry includes the piece just delivered.
    progressAfterPiece.push_back(GetProgress());
    return onPiece ? onPiece() : true;
  }

  // Without an announced length expected is -1 and progress stays 0. With 250 of 1000 bytes
  // received it is 0.25.
  float GetProgress() const override {
    return expected < 0 ? 0.0f : static_cast<float>(received) / static_cast<float>(expected);
  }

  void CompleteContent() override {
    events.push_back("complete");
    ++completions;
    // Closing flushes the file, so a test can read it back as soon as the request is done.
    m_out.close();
  }

  void ReceiveContentLength(uint64_t length) override {
    events.push_back("length");
    lengths.push_back(length);
    expected = static_cast<int64_t>(length);
  }

  std::vector<std::string> events;
  std::vector<int> pieces;
  std::vector<uint64_t> lengths;
  std::vector<float> progressAfterPiece;
  uint64_t received = 0;
  int64_t expected = -1;
  int completions = 0;
  bool piecesInBuffer = true;
  // An empty function means the piece is accepted.
  std::function<bool()> onPiece;  // what ReceiveData answers, after recording

 private:
  std::ofstream m_out;
};

// The two headers every content download carries.
void setContentHeaders(HttpRequest& request) {
  request.setRequestHeader("Cache-Control", "max-age=0, no-cache, no-store");
  request.setRequestHeader("Pragma", "no-cache");
}

// The header lines of the first logged request whose request line starts with requestLine.
std::vector<std::string> loggedHeaders(const std::string& log, const std::string& requestLine) {
  // A log entry is a request line, its header lines and then a line starting with "=> ". Lines are
  // skipped until the request line matches, then collected up to the answer or an empty line, so
  // only the first matching request counts.
  std::istringstream lines(log);
  std::string line;
  std::vector<std::string> headers;
  bool inEntry = false;
  while (std::getline(lines, line)) {
    if (!inEntry) {
      inEntry = line.rfind(requestLine, 0) == 0;
      continue;
    }
    if (line.empty() || line.rfind("=> ", 0) == 0) {
      break;
    }
    headers.push_back(line);
  }
  return headers;
}

class HttpClientTest : public ServedFolderTest {};

TEST_F(HttpClientTest, StreamedGetLandsWholeInAFilePieceByPieceThroughTheReceiveBuffer) {
  // The same 300000 bytes go through all three buffer sizes, each run into a file of its own.
  const std::string body = patternBytes(300000, 1);
  writeFile("uploads/json/data.bin", body);
  startServer();
  // The system's buffer, and buffers smaller than what libcurl hands over at once (it reads 1024 bytes or more).
  for (const std::size_t bufferSize : {std::size_t{65536}, std::size_t{4096}, std::size_t{100}}) {
    SCOPED_TRACE(bufferSize);
    const std::filesystem::path target = m_folder / ("data-" + std::to_string(bufferSize) + ".bin");
    auto sink = std::make_shared<RecordingSink>(bufferSize, target);
    auto request = m_client->get(url("/uploads/json/data.bin"));
    setContentHeaders(*request);
    request->setDownloadHandler(sink);
    request->send();
    // send only hands the request over; the transfer moves when the client is pumped, so it cannot
    // be done yet.
    EXPECT_FALSE(request->isDone());
    pumpUntilDone(*request);

    EXPECT_FALSE(request->isNetworkError()) << request->error();
    EXPECT_FALSE(request->isHttpError());
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->downloadedBytes(), body.size());
    EXPECT_THAT(sink->lengths, ElementsAre(body.size()));
    ASSERT_GE(sink->events.size(), 3u);
    EXPECT_EQ(sink->events.front(), "length") << "the announced length comes before the first piece";
    EXPECT_EQ(sink->events.back(), "complete");
    EXPECT_EQ(sink->completions, 1);
    EXPECT_TRUE(sink->piecesInBuffer) << "every piece is handed over inside the receive buffer, at most its size";
    // A lower bound, as pieces may be smaller than the buffer: 300000 / 100 means at least 3000
    // pieces, 300000 / 65536 at least 4.
    EXPECT_GE(sink->pieces.size(), body.size() / bufferSize);
    EXPECT_TRUE(sink->GetData().empty());
    EXPECT_FLOAT_EQ(request->downloadProgress(), 1.0f);
    EXPECT_EQ(readWhole(target), body);
    EXPECT_EQ(request->responseHeader("content-type"), "application/octet-stream");

    // The owner lets go of the sink; the request does too once disposed, and its results stay readable.
    std::weak_ptr<RecordingSink> released = sink;
    // The test's own reference goes first, so the request holds the last one. If the weak pointer
    // has not expired after dispose, the request still keeps the handler alive.
    sink.reset();
    request->dispose();
    EXPECT_TRUE(released.expired());
    EXPECT_EQ(request->responseCode(), 200);
    // Disposing ends the request's use: its results can be read, but it cannot be sent again.
    EXPECT_THROW(request->send(), std::logic_error);
  }
}

TEST_F(HttpClientTest, ProgressIsAQuarterOnceAQuarterOfTheAnnouncedLengthWasHandedOver) {
  writeFile("quarter.bin", patternBytes(1000, 2));
  // Four pieces of 250 bytes, a tenth of a second apart.
  startServer({"--fault", "/quarter.bin:chunkSize=250", "--fault", "/quarter.bin:chunkDelayMs=100"});
  // The buffer matches the 250-byte chunks, so the first piece is a quarter of the body.
  auto sink = std::make_shared<RecordingSink>(250);
  auto request = m_client->get(url("/quarter.bin"));
  request->setDownloadHandler(sink);
  request->send();

  // One pump may deliver more than one piece, so the wait accepts 250 bytes or more, and the live
  // progress is compared with the sink's own count. The exact 0.25 is checked on the first
  // recorded piece further down.
  ASSERT_TRUE(pumpUntil([&] { return sink->received >= 250; }));
  EXPECT_FALSE(request->isDone()) << "the rest of the body is still on its way";
  EXPECT_THAT(sink->lengths, ElementsAre(1000u));
  EXPECT_FLOAT_EQ(request->downloadProgress(), sink->GetProgress());
  EXPECT_FLOAT_EQ(request->downloadProgress(), static_cast<float>(sink->received) / 1000.0f);

  pumpUntilDone(*request);
  EXPECT_FALSE(request->isNetworkError()) << request->error();
  ASSERT_FALSE(sink->progressAfterPiece.empty());
  EXPECT_FLOAT_EQ(sink->progressAfterPiece.front(), 0.25f);
  EXPECT_FLOAT_EQ(sink->progressAfterPiece.back(), 1.0f);
}

TEST_F(HttpClientTest, BodyWithoutALengthArrivesWholeWhileProgressStaysZero) {
  const std::string body = patternBytes(50000, 3);
  writeFile("chunked.bin", body);
  startServer({"--fault", "/chunked.bin:noLength=true", "--fault", "/chunked.bin:chunkSize=7000"});
  auto sink = std::make_shared<RecordingSink>(65536, m_folder / "chunked.bin");
  auto request = m_client->get(url("/chunked.bin"));
  request->setDownloadHandler(sink);
  request->send();
  pumpUntilDone(*request);

  EXPECT_FALSE(request->isNetworkError()) << request->error();
  EXPECT_TRUE(sink->lengths.empty()) << "no length was announced";
  EXPECT_FALSE(request->announcedLength());
  // Even when the whole body has arrived progress stays 0, since there is no total to measure
  // against; isDone is the only sign of the end.
  EXPECT_FLOAT_EQ(request->downloadProgress(), 0.0f);
  EXPECT_EQ(sink->completions, 1);
  EXPECT_EQ(readWhole(m_folder / "chunked.bin"), body);
}

// Each case ends in a different way, but none may complete the sink, because a completed sink
// stands for a whole and valid resource.
TEST_F(HttpClientTest, FailuresRaiseTheirFlagAndTheSinkIsNeverCompleted) {
  writeFile("drop.bin", patternBytes(20000, 4));
  writeFile("short.bin", patternBytes(20000, 5));
  writeFile("cut.bin", patternBytes(20000, 6));
  writeFile("broken.json", "{}");
  startServer({"--fault", "/broken.json:status=500", "--fault", "/choices.json:status=300", "--fault",
               "/drop.bin:dropAfter=5000", "--fault", "/short.bin:announceLength=25000", "--fault",
               "/cut.bin:noLength=true", "--fault", "/cut.bin:dropAfter=3000"});
  // Nothing listens on this port, so the connect itself fails and no status or header ever
  // arrives.
  const std::string refused = "http://127.0.0.1:" + std::to_string(closedPort()) + "/a.json";

  struct Case {
    const char* name;
    std::string url;
    bool networkError;
    long status;
    // nullopt where the server answers with an error or a bare 3xx: the test then does not fix how
    // much of that answer's body reaches the sink.
    std::optional<uint64_t> received;  // body bytes the sink got before the failure
    bool headersArrive;
  };
  // A network error can come with status 200: short.bin delivers all its 20000 bytes but announced
  // 25000. The 300 answer raises neither flag and still must not complete the sink.
  const std::vector<Case> cases = {
      {"missing file", url("/missing.json"), false, 404, std::nullopt, true},
      {"status from a fault rule", url("/broken.json"), false, 500, std::nullopt, true},
      {"connection dropped mid-body", url("/drop.bin"), true, 200, 5000, true},
      {"body shorter than announced", url("/short.bin"), true, 200, 20000, true},
      {"chunked body cut off", url("/cut.bin"), true, 200, 3000, true},
      {"connection refused", refused, true, 0, 0, false},
      {"a file name, not an address", "bg1.png", true, 0, 0, false},
      {"a final 3xx without a place to go", url("/choices.json"), false, 300, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto sink = std::make_shared<RecordingSink>(4096);
    auto request = m_client->get(c.url);
    setContentHeaders(*request);
    request->setDownloadHandler(sink);
    request->send();
    pumpUntilDone(*request);

    EXPECT_EQ(request->isNetworkError(), c.networkError) << request->error();
    EXPECT_EQ(request->isHttpError(), c.status >= 400);
    EXPECT_EQ(request->responseCode(), c.status);
    // Failures of both sorts name the address that was asked for, so a message can be traced to
    // its request.
    if (c.networkError || c.status >= 400) {
      EXPECT_THAT(request->error(), HasSubstr(c.url));
    }
    EXPECT_EQ(sink->completions, 0) << "only the resource itself is ever completed";
    if (c.received) {
      EXPECT_EQ(sink->received, *c.received);
    }
    // Headers that came before a body was cut off stay readable; only requests that never got an
    // answer have none.
    EXPECT_EQ(request->responseHeaders().empty(), !c.headersArrive);
  }
  // Failed requests must leave the client too, or it would stay busy for ever.
  EXPECT_EQ(m_client->inFlightCount(), 0u);
}

TEST_F(HttpClientTest, HeadReportsTheContentLengthWithoutABody) {
  writeFile("BG_IMAGES/bg1.png", patternBytes(12345, 7));
  startServer();
  auto sink = std::make_shared<RecordingSink>(4096);
  auto request = m_client->head(url("/BG_IMAGES/bg1.png"));
  request->setDownloadHandler(sink);
  request->send();
  pumpUntilDone(*request);

  EXPECT_FALSE(request->isNetworkError()) << request->error();
  EXPECT_EQ(request->responseCode(), 200);
  // Three spellings of header names are looked up here, since a lookup must not depend on case; a
  // header that was not sent gives nullopt, not an empty string.
  EXPECT_EQ(request->responseHeader("Content-Length"), "12345");
  EXPECT_EQ(request->responseHeader("CONTENT-LENGTH"), "12345");
  EXPECT_EQ(request->responseHeader("content-type"), "image/png");
  EXPECT_EQ(request->responseHeader("X-Not-Sent"), std::nullopt);
  // The announced 12345 bytes are a header value only; nothing was downloaded and the sink got no
  // piece.
  EXPECT_EQ(request->downloadedBytes(), 0u);
  EXPECT_TRUE(sink->pieces.empty());
  EXPECT_THAT(readLog(), HasSubstr("HEAD /BG_IMAGES/bg1.png HTTP/1.1"));

  // Sent without any handler, which a HEAD does not need. A 404 is an HTTP error and not a network
  // error, as the server did answer.
  auto missing = m_client->head(url("/BG_IMAGES/gone.png"));
  missing->send();
  pumpUntilDone(*missing);
  EXPECT_TRUE(missing->isHttpError());
  EXPECT_FALSE(missing->isNetworkError());
  EXPECT_FALSE(missing->responseHeaders().empty());
}

TEST_F(HttpClientTest, RequestHeadersArriveInTheOrderSet) {
  writeFile("order.json", "{}");
  startServer();
  auto request = m_client->get(url("/order.json"));
  // Not in name order, so a log sorted by name would show it.
  request->setRequestHeader("Pragma", "no-cache");
  request->setRequestHeader("X-Zebra", "1");
  request->setRequestHeader("Cache-Control", "max-age=0, no-cache, no-store");
  // libcurl takes a plain "X-Empty:" as an order to leave the header out, so an empty value would
  // be lost unless the client passes it in another form.
  request->setRequestHeader("X-Empty", "");
  request->setRequestHeader("X-Alpha", "2");
  request->setRequestHeader("x-zebra", "3");  // replaces the value, keeps the place
  request->send();
  pumpUntilDone(*request);
  ASSERT_FALSE(request->isNetworkError()) << request->error();

  std::vector<std::string> ours;
  for (const std::string& line : loggedHeaders(readLog(), "GET /order.json ")) {
    // libcurl adds these three by itself; they are left out so that only the headers set above are
    // compared.
    if (line.rfind("Host:", 0) != 0 && line.rfind("User-Agent:", 0) != 0 && line.rfind("Accept:", 0) != 0) {
      ours.push_back(line);
    }
  }
  EXPECT_THAT(ours, ElementsAre("Pragma: no-cache", "X-Zebra: 3", "Cache-Control: max-age=0, no-cache, no-store",
                                "X-Empty:", "X-Alpha: 2"));
}

TEST_F(HttpClientTest, RequestHeadersThatCannotBeSentAreRefused) {
  // Needs no server: the client is never pumped here, so nothing goes out to the address.
  auto request = m_client->get("http://127.0.0.1:1/a.json");
  EXPECT_THROW(request->setRequestHeader("Bad Name", "x"), std::invalid_argument);
  EXPECT_THROW(request->setRequestHeader("", "x"), std::invalid_argument);
  // A line break in a value would end the header and begin another one on the wire, so the value
  // is refused whole.
  EXPECT_THROW(request->setRequestHeader("X-Split", "a\r\nX-Injected: 1"), std::invalid_argument);
  // A refused header leaves nothing behind, not even its name.
  EXPECT_TRUE(request->requestHeaders().empty());
  request->send();
  // Once sent, the headers are fixed and the same request cannot be sent twice.
  EXPECT_THROW(request->setRequestHeader("Pragma", "no-cache"), std::logic_error);
  EXPECT_THROW(request->send(), std::logic_error);
  // Ends the request, which would otherwise still be in flight when the test ends.
  request->abort();
}

TEST_F(HttpClientTest, LocalReadsLoadTheAppsOwnPicturesThroughTheDecoder) {
  auto picture = gfx::Texture::create(3, 2, "source");
  // The far corner of a 3 by 2 picture with four different channel values, so a swapped axis or
  // channel shows in the pixel read back.
  picture->setPixel(2, 1, gfx::Rgba8{10, 20, 30, 40});
  const std::vector<uint8_t> encoded = picture->encodePng();
  const std::string png(encoded.begin(), encoded.end());
  // The space and the accented letter would be escaped in a proper address, so this checks that a
  // local path with them still opens. url() gives the path back unescaped.
  const std::filesystem::path file = writeFile(m_folder / "BG IMAGES é" / "bg 1.png", png);

  auto handler = std::make_shared<DownloadHandlerTexture>("bg 1.png");
  auto request = m_client->readLocal(file);
  EXPECT_EQ(request->url(), "file://" + file.string());
  request->setDownloadHandler(handler);
  request->send();
  pumpUntilDone(*request);
  EXPECT_FALSE(request->isNetworkError()) << request->error();
  EXPECT_FALSE(request->isHttpError());
  ASSERT_NE(handler->texture(), nullptr) << handler->decodeError();
  EXPECT_EQ(handler->texture()->width(), 3);
  EXPECT_EQ(handler->texture()->height(), 2);
  EXPECT_EQ(handler->texture()->name(), "bg 1.png");
  const gfx::Rgba8 pixel = handler->texture()->getPixel(2, 1);
  // Compared as ints because uint8_t values would be printed as characters on a failure.
  EXPECT_EQ(std::vector<int>({pixel.r, pixel.g, pixel.b, pixel.a}), std::vector<int>({10, 20, 30, 40}));

  const std::filesystem::path junk = writeFile(m_folder / "junk.png", "not a picture");
  // A transfer and its decoding fail separately: the request reports success, and the handler
  // holds the decode error under the name it was given.
  auto badHandler = std::make_shared<DownloadHandlerTexture>("junk.png");
  auto bad = m_client->readLocal(junk);
  bad->setDownloadHandler(badHandler);
  bad->send();
  pumpUntilDone(*bad);
  EXPECT_FALSE(bad->isNetworkError()) << "the transfer itself worked";
  EXPECT_FALSE(badHandler->hasTexture());
  EXPECT_THAT(badHandler->decodeError(), HasSubstr("junk.png"));

  const std::string missingUrl = "file://" + (m_folder / "gone.png").string();
  auto missingHandler = std::make_shared<DownloadHandlerTexture>("gone.png");
  auto missing = m_client->readLocal(m_folder / "gone.png");
  missing->setDownloadHandler(missingHandler);
  missing->send();
  pumpUntilDone(*missing);
  // A local read has no HTTP status to report, so a missing file counts as a network error.
  EXPECT_TRUE(missing->isNetworkError());
  EXPECT_THAT(missing->error(), HasSubstr(missingUrl));
  EXPECT_FALSE(missingHandler->hasTexture());

  // A remote request never reads a local file, and a local read takes absolute paths only.
  auto remote = m_client->get("file://" + file.string());
  // The same file that readLocal has just loaded, so the refusal comes from the scheme and not
  // from the file.
  auto remoteHandler = std::make_shared<DownloadHandlerTexture>("bg 1.png");
  remote->setDownloadHandler(remoteHandler);
  remote->send();
  pumpUntilDone(*remote);
  EXPECT_TRUE(remote->isNetworkError());
  EXPECT_THAT(remote->error(), HasSubstr("the scheme \"file\" is not supported"));
  EXPECT_FALSE(remoteHandler->hasTexture());
  // Refused through the request's error after pumping and not by an exception, like other
  // addresses that cannot be used.
  auto relative = m_client->readLocal("BG_IMAGES/bg1.png");
  relative->send();
  pumpUntilDone(*relative);
  EXPECT_TRUE(relative->isNetworkError());
  EXPECT_THAT(relative->error(), HasSubstr("absolute path"));
}

TEST_F(HttpClientTest, PicturesEndingTogetherDecodeSideBySideAndOtherHandlersCompleteOnTheUiThread) {
  // Twelve pictures of different sizes and colours, a file that is no picture, and two plain sinks, all ending in
  // the same pumps: each picture gets its own pixels, the junk its own error, the sinks their one completion here.
  struct Picture {
    std::shared_ptr<DownloadHandlerTexture> handler;
    std::shared_ptr<HttpRequest> request;
    int side;
    uint8_t shade;
  };
  std::vector<Picture> pictures;
  for (int i = 0; i < 12; ++i) {
    // Sides run from 20 to 97 and shades from 10 to 230, which still fits a uint8_t. Size and
    // shade together show whether a handler got another picture's pixels.
    const int side = 20 + i * 7;
    const auto shade = static_cast<uint8_t>(10 + i * 20);
    auto source = gfx::Texture::create(side, side, "source");
    // Only the last pixel carries the shade, so it also shows that the picture was decoded to its
    // end.
    source->setPixel(side - 1, side - 1, gfx::Rgba8{shade, 0, 0, 255});
    const std::vector<uint8_t> encoded = source->encodePng();
    const std::string name = "p" + std::to_string(i) + ".png";
    const std::filesystem::path file = writeFile(m_folder / name, std::string(encoded.begin(), encoded.end()));
    pictures.push_back({std::make_shared<DownloadHandlerTexture>(name), m_client->readLocal(file), side, shade});
  }
  auto junkHandler = std::make_shared<DownloadHandlerTexture>("junk.png");
  auto junk = m_client->readLocal(writeFile(m_folder / "junk.png", "not a picture"));
  junk->setDownloadHandler(junkHandler);

  // Notes the thread of each completion: one entry proves that it ran once, and its value proves
  // where.
  struct ThreadSink : DownloadHandler {
    ThreadSink() : DownloadHandler(std::size_t{4096}) {}
    void CompleteContent() override { threads.push_back(std::this_thread::get_id()); }
    std::vector<std::thread::id> threads;
  };
  std::vector<std::shared_ptr<ThreadSink>> sinks;
  std::vector<std::shared_ptr<HttpRequest>> sinkRequests;
  for (int i = 0; i < 2; ++i) {
    sinks.push_back(std::make_shared<ThreadSink>());
    sinkRequests.push_back(m_client->readLocal(writeFile(m_folder / ("s" + std::to_string(i) + ".txt"), "text")));
    sinkRequests.back()->setDownloadHandler(sinks.back());
  }

  // The requests are made first and sent in one go, so that they end close together and their
  // decoding overlaps.
  for (auto& picture : pictures) {
    picture.request->setDownloadHandler(picture.handler);
    picture.request->send();
  }
  junk->send();
  for (const auto& request : sinkRequests) request->send();
  // The textures are read straight after this, so a request may only stop counting as in flight
  // once its picture is decoded.
  ASSERT_TRUE(pumpUntil([&] { return m_client->inFlightCount() == 0; }));

  for (const Picture& picture : pictures) {
    SCOPED_TRACE(picture.handler->name());
    EXPECT_FALSE(picture.request->isNetworkError()) << picture.request->error();
    ASSERT_TRUE(picture.handler->hasTexture()) << picture.handler->decodeError();
    EXPECT_EQ(picture.handler->texture()->width(), picture.side);
    EXPECT_EQ(picture.handler->texture()->name(), picture.handler->name());
    EXPECT_EQ(picture.handler->texture()->getPixel(picture.side - 1, picture.side - 1).r, picture.shade);
  }
  EXPECT_FALSE(junkHandler->hasTexture());
  EXPECT_THAT(junkHandler->decodeError(), HasSubstr("junk.png"));
  for (const auto& sink : sinks) {
    // The pumping thread is this one, and a handler other than a texture handler must be completed
    // on it.
    EXPECT_THAT(sink->threads, ElementsAre(std::this_thread::get_id()));
  }
}

TEST_F(HttpClientTest, ARedirectIsFollowedToAServerButNeverToALocalFile) {
  writeFile("a.json", "{\"a\":1}");
  const std::filesystem::path secret = writeFile(m_folder / "outside" / "secret.json", "{\"secret\":1}");
  // Both paths have only a redirect rule: one leads back to the server, the other to a file that
  // exists and could be read, so a wrongly followed redirect would deliver real bytes.
  startServer({"--fault", "/moved.json:redirect=/a.json", "--fault", "/local.json:redirect=file://" + secret.string()});

  auto moved = m_client->get(url("/moved.json"));
  auto movedBody = std::make_shared<DownloadHandlerBuffer>();
  moved->setDownloadHandler(movedBody);
  moved->send();
  pumpUntilDone(*moved);
  EXPECT_FALSE(moved->isNetworkError()) << moved->error();
  // The status is that of the last answer, 200, and not the redirect's own.
  EXPECT_EQ(moved->responseCode(), 200);
  EXPECT_EQ(movedBody->text(), "{\"a\":1}");

  auto local = m_client->get(url("/local.json"));
  auto localBody = std::make_shared<RecordingSink>(4096);
  local->setDownloadHandler(localBody);
  local->send();
  pumpUntilDone(*local);
  EXPECT_TRUE(local->isNetworkError());
  // The error names the address the caller asked for, not the place the redirect pointed to.
  EXPECT_THAT(local->error(), HasSubstr(url("/local.json")));
  EXPECT_EQ(localBody->completions, 0);
  EXPECT_EQ(localBody->received, 0u) << "nothing of the local file reaches the handler";
}

TEST_F(HttpClientTest, ATransferThatStallsEndsAsAFailureWhileASlowOneGoesOn) {
  writeFile("stalls.bin", patternBytes(20000, 12));
  // 6000 bytes at 4000 a second take 1.5 seconds, longer than the stall limit's one second, so a
  // limit on total time would wrongly end this transfer.
  writeFile("slow.bin", patternBytes(6000, 13));
  // The first byte, then nothing for a minute; and a body that trickles in at 4000 bytes a second.
  startServer({"--fault", "/stalls.bin:chunkSize=1", "--fault", "/stalls.bin:chunkDelayMs=60000", "--fault",
               "/slow.bin:bytesPerSecond=4000"});
  // Fewer than 1 byte a second for 1 second. It is set before either request is sent.
  m_client->setStallLimit({1, 1s});

  auto stalled = m_client->get(url("/stalls.bin"));
  auto stalledSink = std::make_shared<RecordingSink>(4096);
  stalled->setDownloadHandler(stalledSink);
  auto slow = m_client->get(url("/slow.bin"));
  auto slowSink = std::make_shared<RecordingSink>(4096);
  slow->setDownloadHandler(slowSink);
  // Both run at the same time, so the stall of one must end that one alone.
  stalled->send();
  slow->send();
  pumpUntilDone(*stalled);
  pumpUntilDone(*slow);

  EXPECT_TRUE(stalled->isNetworkError());
  EXPECT_THAT(stalled->error(), HasSubstr("stalled: fewer than 1 bytes a second for 1 seconds"));
  // The single byte before the stall was handed over, yet the sink is not completed.
  EXPECT_EQ(stalledSink->received, 1u);
  EXPECT_EQ(stalledSink->completions, 0);
  EXPECT_FALSE(slow->isNetworkError()) << slow->error();
  EXPECT_EQ(slowSink->completions, 1);
}

// The limit is checked against the announced length first and then against the bytes as they come,
// for servers that announce none.
TEST_F(HttpClientTest, ABodyOverItsLimitEndsTheTransferBeforeTheExcessArrives) {
  writeFile("exact.bin", patternBytes(5000, 14));
  writeFile("announced.bin", patternBytes(5001, 15));
  writeFile("endless.bin", patternBytes(50000, 16));
  startServer({"--fault", "/endless.bin:noLength=true", "--fault", "/endless.bin:chunkSize=1000"});
  struct Case {
    const char* name;
    const char* path;
    bool fails;
    uint64_t received;  // what the handler got
  };
  // announced.bin is one byte over and fails on its header, before any piece. endless.bin has no
  // length and is stopped once the five 1000-byte pieces within the limit have been delivered.
  const Case cases[] = {
      {"exactly the limit", "/exact.bin", false, 5000},
      {"announced over the limit", "/announced.bin", true, 0},
      {"no length, growing past the limit", "/endless.bin", true, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = m_client->get(url(c.path));
    request->setBodyLimit(5000);
    // Any total the sink gets comes in pieces of at most 1000 bytes, so an overrun would show as a
    // received count above 5000.
    auto sink = std::make_shared<RecordingSink>(1000);
    request->setDownloadHandler(sink);
    request->send();
    // The limit is fixed once the request is sent; the refused call must leave the old 5000 in
    // force, as the error text below confirms.
    EXPECT_THROW(request->setBodyLimit(1), std::logic_error);
    pumpUntilDone(*request);
    EXPECT_EQ(request->isNetworkError(), c.fails) << request->error();
    EXPECT_EQ(sink->received, c.received);
    EXPECT_EQ(sink->completions, c.fails ? 0 : 1);
    if (c.fails) {
      EXPECT_THAT(request->error(), HasSubstr("over the limit of 5000 bytes"));
    }
  }
}

TEST_F(HttpClientTest, ConnectionsAreKeptAliveAndReused) {
  for (int i = 0; i < 40; ++i) {
    writeFile("thumb" + std::to_string(i) + ".png", patternBytes(20000, 40 + static_cast<unsigned>(i)));
  }
  startServer();
  // One after another: the first opens the connection, the others reuse it.
  std::vector<long> sequential;
  for (int i = 0; i < 3; ++i) {
    auto request = m_client->get(url("/thumb0.png"));
    request->send();
    pumpUntilDone(*request);
    ASSERT_FALSE(request->isNetworkError()) << request->error();
    // Counts the connections opened for this one request; 0 means that it went over a kept one.
    sequential.push_back(request->newConnections());
  }
  EXPECT_THAT(sequential, ElementsAre(1, 0, 0));

  // Many at once, as a picker's visible items ask: no more connections than the client allows to one host.
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (int i = 0; i < 40; ++i) {
    requests.push_back(m_client->get(url("/thumb" + std::to_string(i) + ".png")));
    requests.back()->send();
  }
  EXPECT_EQ(m_client->inFlightCount(), 40u) << "the ones past the limit wait, and count as in flight";
  int abortedCallbacks = 0;
  // The callback is attached to a request that has already been sent, and it must still run once.
  requests[30]->onComplete([&] { ++abortedCallbacks; });
  requests[30]->abort();  // one that waits for a connection
  ASSERT_TRUE(pumpUntil([&] { return m_client->inFlightCount() == 0; }));
  long opened = 0;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    // The aborted request has its own checks below.
    if (i == 30) continue;
    EXPECT_FALSE(requests[i]->isNetworkError()) << requests[i]->error();
    EXPECT_EQ(requests[i]->downloadedBytes(), 20000u);
    opened += requests[i]->newConnections();
  }
  // An upper bound and not an equality, because the connection kept from the sequential part can
  // serve some of these requests.
  EXPECT_LE(opened, HttpClient::kMaxHostConnections);
  EXPECT_TRUE(requests[30]->isAborted());
  EXPECT_EQ(requests[30]->downloadedBytes(), 0u);
  EXPECT_EQ(abortedCallbacks, 1);
}

TEST_F(HttpClientTest, AbortEndsTheRequestAtOnceAndItsCallbackRunsOnceAtTheNextPump) {
  writeFile("slow.bin", patternBytes(20000, 9));
  // Twenty pieces 20 ms apart take about 400 ms, which leaves time to abort in the middle.
  startServer({"--fault", "/slow.bin:chunkSize=1000", "--fault", "/slow.bin:chunkDelayMs=20"});
  auto sink = std::make_shared<RecordingSink>(1000);
  auto request = m_client->get(url("/slow.bin"));
  request->setDownloadHandler(sink);
  int callbacks = 0;
  request->onComplete([&] { ++callbacks; });
  request->send();
  ASSERT_TRUE(pumpUntil([&] { return sink->received > 0; }));
  ASSERT_FALSE(request->isDone());

  // abort settles the request's state before it returns; only the callback is put off until the
  // next pump, so the caller never finds its own callback running inside the call.
  request->abort();
  EXPECT_TRUE(request->isDone());
  EXPECT_TRUE(request->isNetworkError());
  EXPECT_TRUE(request->isAborted());
  EXPECT_THAT(request->error(), HasSubstr("aborted"));
  EXPECT_EQ(callbacks, 0) << "never called from inside abort()";
  const uint64_t receivedAtAbort = sink->received;
  // Long enough for several more pieces to arrive if the transfer were still running.
  pumpFor(150ms);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(sink->received, receivedAtAbort) << "nothing is delivered after an abort";
  EXPECT_EQ(sink->completions, 0);
  EXPECT_EQ(m_client->inFlightCount(), 0u);
  // Aborting a request that has ended does nothing: no second callback follows.
  request->abort();
  pumpFor(20ms);
  EXPECT_EQ(callbacks, 1);
}

// All three ways of stopping happen inside ReceiveData on the first piece. Each must end as a
// network error with its own text, one callback, and no second piece or completion.
TEST_F(HttpClientTest, AHandlerThatStopsTheTransferGetsNoFurtherCall) {
  writeFile("stop.bin", patternBytes(20000, 10));
  startServer({"--fault", "/stop.bin:chunkSize=1000", "--fault", "/stop.bin:chunkDelayMs=10"});
  enum class Action { Refuse, AbortRequest, Throw };
  struct Case {
    const char* name;
    Action action;
    const char* error;
  };
  const Case cases[] = {
      {"refuses the data", Action::Refuse, "refused"},
      {"aborts its request", Action::AbortRequest, "aborted"},
      {"throws", Action::Throw, "disk full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto sink = std::make_shared<RecordingSink>(1000);
    auto request = m_client->get(url("/stop.bin"));
    request->setDownloadHandler(sink);
    int callbacks = 0;
    request->onComplete([&] { ++callbacks; });
    // A plain pointer, since the request holds the sink; a shared pointer in the sink's function
    // would make the two keep each other alive.
    HttpRequest* raw = request.get();
    sink->onPiece = [&] {
      switch (c.action) {
        case Action::Refuse:
          return false;
        case Action::AbortRequest:
          raw->abort();  // from inside the transfer: it must stop without another call
          return true;
        case Action::Throw:
          // The exception must not travel through libcurl's C code; the client has to catch it and
          // report its text as the request's error.
          throw std::runtime_error("disk full");
      }
      // Each of the three actions leaves the switch by itself; this return covers a value outside
      // the enum.
      return true;
    };
    request->send();
    pumpUntilDone(*request);
    // The server would send a further piece every 10 ms, so a transfer that had not stopped would
    // show up in the counts below.
    pumpFor(100ms);

    EXPECT_TRUE(request->isNetworkError());
    EXPECT_THAT(request->error(), HasSubstr(c.error));
    EXPECT_EQ(sink->pieces.size(), 1u);
    EXPECT_EQ(sink->completions, 0);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(m_client->inFlightCount(), 0u);
  }
}

TEST_F(HttpClientTest, SeveralRequestsRunAtOnceAndACallbackCanStartTheNext) {
  std::vector<std::string> bodies;
  for (int i = 0; i < 6; ++i) {
    // Lengths from 30000 to 35000 and different seeds, so bodies mixed up between handlers would
    // not compare equal.
    bodies.push_back(patternBytes(30000 + static_cast<std::size_t>(i) * 1000, 20 + static_cast<unsigned>(i)));
    writeFile("item" + std::to_string(i) + ".bin", bodies.back());
  }
  writeFile("next.json", "{\"next\":true}");
  startServer();

  std::vector<std::shared_ptr<HttpRequest>> requests;
  std::vector<std::shared_ptr<DownloadHandlerBuffer>> buffers;
  std::vector<int> callbacks(6, 0);
  // Declared outside the callback so that the chained request lives on after the callback has
  // returned.
  std::shared_ptr<HttpRequest> next;
  auto nextBuffer = std::make_shared<DownloadHandlerBuffer>();
  for (int i = 0; i < 6; ++i) {
    buffers.push_back(std::make_shared<DownloadHandlerBuffer>());
    requests.push_back(m_client->get(url("/item" + std::to_string(i) + ".bin")));
    requests.back()->setDownloadHandler(buffers.back());
    // i is captured by value because the callback runs after the loop has moved on; the rest is
    // captured by reference and outlives the pumping below.
    requests.back()->onComplete([&, i] {
      ++callbacks[static_cast<std::size_t>(i)];
      if (i == 0) {
        // Like a chain of downloads: the next one starts when this one has ended.
        next = m_client->get(url("/next.json"));
        next->setDownloadHandler(nextBuffer);
        // Sending from inside a callback must work, that is, while the client is still handling
        // the end of another request.
        next->send();
      }
    });
    requests.back()->send();
  }
  EXPECT_EQ(m_client->inFlightCount(), 6u);
  // next is still null until the first callback has run, so it is tested before it is used.
  ASSERT_TRUE(pumpUntil([&] { return next && next->isDone() && m_client->inFlightCount() == 0; }));

  for (std::size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(requests[i]->isNetworkError()) << requests[i]->error();
    EXPECT_EQ(buffers[i]->text(), bodies[i]);
    EXPECT_TRUE(buffers[i]->isComplete());
    EXPECT_EQ(callbacks[i], 1);
  }
  EXPECT_EQ(nextBuffer->text(), "{\"next\":true}");
}

TEST_F(HttpClientTest, RequestsOutliveTheirClient) {
  writeFile("slow.bin", patternBytes(20000, 11));
  // The body takes about a second, so the request is surely still running when the client goes.
  startServer({"--fault", "/slow.bin:bytesPerSecond=20000"});
  auto sink = std::make_shared<RecordingSink>(4096);
  auto request = m_client->get(url("/slow.bin"));
  request->setDownloadHandler(sink);
  request->send();
  ASSERT_TRUE(pumpUntil([&] { return sink->received > 0; }));
  auto unsent = m_client->get(url("/slow.bin"));

  // Destroying the client ends its open requests at once: they are done and failed with no further
  // pump, which could not happen any more anyway.
  m_client.reset();
  EXPECT_TRUE(request->isDone());
  EXPECT_TRUE(request->isNetworkError());
  EXPECT_EQ(sink->completions, 0);
  // Dispose must not reach for the client, which is gone by now.
  request->dispose();
  // A request made earlier but sent only now fails straight away with "closed" instead of waiting.
  unsent->send();
  EXPECT_TRUE(unsent->isNetworkError());
  EXPECT_THAT(unsent->error(), HasSubstr("closed"));
}

TEST_F(HttpClientTest, RequestsSentBeforeLibcurlIsAskedForWaitAndStartAtTheFirstPumpAfterIt) {
  writeFile("a.txt", "first");
  writeFile("b.txt", "second");
  startServer();
  // Takes the place of the fixture's client. This one accepts requests but leaves them waiting
  // until loadLibrary is called.
  m_client = std::make_unique<HttpClient>(HttpClient::LibraryLoad::WhenAsked);
  std::vector<std::string> completed;
  std::vector<std::shared_ptr<DownloadHandlerBuffer>> bodies;
  // Makes, wires up and sends one GET. bodies grows in calling order, so index 0 is the first
  // request, 1 the aborted one and 2 the second.
  const auto sendGet = [&](const std::string& name) {
    auto request = m_client->get(url("/" + name));
    bodies.push_back(std::make_shared<DownloadHandlerBuffer>());
    request->setDownloadHandler(bodies.back());
    // name is copied because the callback runs long after sendGet has returned.
    request->onComplete([&completed, name] { completed.push_back(name); });
    request->send();
    return request;
  };
  auto first = sendGet("a.txt");
  auto aborted = sendGet("b.txt");
  auto second = sendGet("b.txt");
  auto refused = m_client->get("file:///etc/hostname");
  refused->send();
  aborted->abort();
  pumpFor(100ms);
  EXPECT_FALSE(first->isDone()) << "nothing starts before the library is asked for";
  EXPECT_FALSE(refused->isDone()) << "the address is checked by libcurl, once loaded";
  EXPECT_TRUE(m_client->busy());
  // first, second and refused are waiting; the aborted one no longer counts.
  EXPECT_EQ(m_client->inFlightCount(), 3u);
  EXPECT_THAT(completed, ElementsAre("b.txt")) << "the abort's callback runs at the next pump, as always";
  // The log holds no request at all, so the waiting ones have not reached the server.
  EXPECT_THAT(readLog(), ::testing::Not(HasSubstr("GET /")));

  m_client->loadLibrary();
  pumpUntilDone(*first);
  pumpUntilDone(*second);
  pumpUntilDone(*refused);
  EXPECT_EQ(bodies[0]->text(), "first");
  EXPECT_EQ(bodies[1]->text(), "");
  EXPECT_EQ(bodies[2]->text(), "second");
  EXPECT_THAT(refused->error(), HasSubstr("is not supported"));
  EXPECT_TRUE(aborted->isAborted());
  // Three callbacks in all: the abort's from before and the two finished downloads'. The order of
  // those two is left open, as they run side by side.
  ASSERT_TRUE(pumpUntil([&] { return completed.size() == 3; }));
  EXPECT_THAT(completed, ::testing::UnorderedElementsAre("b.txt", "a.txt", "b.txt"));
  const std::string log = readLog();
  EXPECT_NE(log.find("GET /b.txt"), std::string::npos);
  // The first and the last match are the same, so b.txt was asked for exactly once, by the second
  // request.
  EXPECT_EQ(log.find("GET /b.txt"), log.rfind("GET /b.txt")) << "the aborted request never went out";
}

TEST_F(HttpClientTest, AClientClosedWhileRequestsWaitForLibcurlFailsThem) {
  startServer();
  m_client = std::make_unique<HttpClient>(HttpClient::LibraryLoad::WhenAsked);
  auto request = m_client->get(url("/a.txt"));
  bool called = false;
  request->onComplete([&] { called = true; });
  request->send();
  // The client goes while its request still waits for the library, so the request fails without
  // ever having started.
  m_client.reset();
  EXPECT_TRUE(request->isNetworkError());
  EXPECT_THAT(request->error(), HasSubstr("closed"));
  // Callbacks run at a pump and none follows here, so the failure is seen only by asking the
  // request.
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace letrova
