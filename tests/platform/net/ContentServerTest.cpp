/*
 * Runs the content server as a child process and checks what it sends over loopback, what it logs
 * and how it exits. Most tests write files, start the server, pass a head from getHead to
 * rawRequest and check the RawAnswer it parses. The port is read from m_server, so requests can
 * only be built once startServer has returned. The tests about busy workers and bursts open extra
 * sockets of their own to hold the server up while a further client is timed or counted. Refused
 * command lines go through ContentServerProcess::run instead, which waits for the process to end.
 */
#include "tests/platform/net/ContentServerProcess.h"
#include "tests/platform/net/ServedFolderTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

namespace letrova {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using namespace std::chrono_literals;

// One answer read off a raw socket, so that requests go out exactly as written (libcurl would tidy "/../").
struct RawAnswer {
  // Stays 0 when the connection failed or no complete head arrived, so a check for any real status
  // fails without a separate error path.
  int status = 0;
  std::vector<std::pair<std::string, std::string>> headers;
  // Everything after the blank line exactly as received, so a chunked body still has its chunk
  // sizes in it.
  std::string body;

  // Returns the first header whose name matches without regard to case, or nullopt. The
  // four-iterator std::equal compares lengths too, so "Content" does not match "Content-Length".
  std::optional<std::string> header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
      if (std::equal(key.begin(), key.end(), name.begin(), name.end(),
                     [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
        return value;
      }
    }
    return std::nullopt;
  }
};

// Connects to 127.0.0.1:port, sends head, reads until the server closes (at most 5 seconds) and splits the answer.
// With readLimit, stops reading after that many bytes and returns the open socket in keepOpen.
RawAnswer rawRequest(int port, const std::string& head, std::size_t readLimit = SIZE_MAX, int* keepOpen = nullptr) {
  const int sock = socket(AF_INET, SOCK_STREAM, 0);
  timeval timeout{5, 0};
  // Bounds each recv: when the time runs out recv returns -1, and the loop below ends with
  // whatever has arrived.
  setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  RawAnswer answer;
  // MSG_NOSIGNAL turns a closed peer into an error return; without it SIGPIPE would end the whole
  // test program. On this path keepOpen is not written, so the caller's initial value stays.
  if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      send(sock, head.data(), head.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(head.size())) {
    close(sock);
    return answer;
  }
  std::string raw;
  char buffer[8192];
  // The limit is checked between reads, so raw may pass it: with a limit of 100, a single recv can
  // still bring up to 8192 bytes.
  while (raw.size() < readLimit) {
    const ssize_t got = recv(sock, buffer, sizeof buffer, 0);
    // Zero is the server closing, a negative value a timeout or an error. Either way the bytes so
    // far are still parsed, which lets a test look at a body that was cut off.
    if (got <= 0) {
      break;
    }
    raw.append(buffer, static_cast<std::size_t>(got));
  }
  // The open socket now belongs to the caller, who must close it, even if the answer below turns
  // out to have no valid head.
  if (keepOpen != nullptr) {
    *keepOpen = sock;
  } else {
    close(sock);
  }
  const auto headEnd = raw.find("\r\n\r\n");
  // rfind at position 0 is a starts-with test. An incomplete head leaves the answer at status 0
  // although some bytes came.
  if (raw.rfind("HTTP/1.", 0) != 0 || headEnd == std::string::npos) {
    return answer;
  }
  // "HTTP/1.1 " is nine characters long, so in "HTTP/1.1 404 Not Found" the code sits at positions
  // 9 to 11.
  answer.status = std::stoi(raw.substr(9, 3));
  answer.body = raw.substr(headEnd + 4);
  // Skips the status line. The last header's line end is the first half of the blank-line mark, so
  // start then becomes headEnd + 2 and the loop stops.
  std::size_t start = raw.find("\r\n") + 2;
  while (start < headEnd) {
    const auto end = raw.find("\r\n", start);
    const std::string line = raw.substr(start, end - start);
    const auto colon = line.find(':');
    // In "Content-Length: 5000" the colon is at 14 and the value starts at 16, after the space.
    answer.headers.emplace_back(line.substr(0, colon), line.substr(line.find_first_not_of(' ', colon + 1)));
    start = end + 2;
  }
  return answer;
}

// "Connection: close" makes the server end the connection after its answer, which is what ends
// rawRequest's read loop before the timeout. The target is pasted in unchanged, so escapes and
// dots reach the server as written.
std::string getHead(const std::string& target, const std::string& method = "GET") {
  return method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

class ContentServerTest : public ServedFolderTest {};

// The secret lies beside the root, and each refused target would reach it if dots, escapes or
// links were followed without a check on where they end.
TEST_F(ContentServerTest, PathsThatLeaveTheRootAreRefused) {
  writeFile(m_folder / "outside" / "secret.txt", "top secret");
  writeFile("sub/inner.txt", "inner");
  // A link's target is resolved from the folder the link is in, so the one in the root needs one
  // ".." and the one in sub needs two.
  std::filesystem::create_symlink("../outside/secret.txt", m_root / "escape.txt");
  std::filesystem::create_symlink("../../outside", m_root / "sub" / "escape-dir");
  std::filesystem::create_symlink("sub/inner.txt", m_root / "inside-link.txt");
  startServer();

  const char* refused[] = {
      "/../outside/secret.txt",         "/sub/../../outside/secret.txt",     "/%2e%2e/outside/secret.txt",
      "/%2E%2E%2Foutside%2Fsecret.txt", "/sub/..%2f..%2foutside/secret.txt", "/escape.txt",
      "/sub/escape-dir/secret.txt",
  };
  for (const char* target : refused) {
    SCOPED_TRACE(target);
    const RawAnswer answer = rawRequest(m_server->port(), getHead(target));
    // Either refusal will do. The body is checked as well, so a leak shows whatever the status is.
    EXPECT_TRUE(answer.status == 403 || answer.status == 404) << answer.status;
    EXPECT_THAT(answer.body, Not(HasSubstr("top secret")));
  }
  // Links that stay inside the root are followed.
  for (const char* target : {"/sub/inner.txt", "/inside-link.txt", "/sub/./inner.txt"}) {
    SCOPED_TRACE(target);
    const RawAnswer answer = rawRequest(m_server->port(), getHead(target));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "inner");
  }
}

TEST_F(ContentServerTest, AnswersCarryTheExactLengthAndATypeByExtension) {
  struct Case {
    const char* path;
    std::string bytes;
    const char* type;
  };
  // Covers an upper-case extension, a name with no extension, which falls back to
  // application/octet-stream, an empty file with length 0, and a zip larger than one 8192-byte
  // read.
  const std::vector<Case> cases = {
      {"/uploads/json/homecategory.json", "{\"a\":[1,2,3]}", "application/json"},
      {"/item_data.xml", "<ItemDatabase/>", "application/xml"},
      {"/BG_IMAGES/bg1.png", patternBytes(4000, 30), "image/png"},
      {"/STICKERS/s1.JPG", patternBytes(3000, 31), "image/jpeg"},
      {"/TAMPLATES/t1.zip", patternBytes(70000, 32), "application/zip"},
      {"/FONTS/Lobster", patternBytes(500, 33), "application/octet-stream"},
      {"/empty.txt", "", "text/plain"},
  };
  for (const Case& c : cases) {
    // Drops the leading slash, because the path would otherwise be absolute instead of relative to
    // the served root.
    writeFile(std::string(c.path).substr(1), c.bytes);
  }
  startServer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const RawAnswer get = rawRequest(m_server->port(), getHead(c.path));
    EXPECT_EQ(get.status, 200);
    EXPECT_EQ(get.header("Content-Length"), std::to_string(c.bytes.size()));
    EXPECT_EQ(get.header("Content-Type"), c.type);
    EXPECT_EQ(get.body, c.bytes);
    // HEAD must announce the same length as GET while sending no body bytes.
    const RawAnswer head = rawRequest(m_server->port(), getHead(c.path, "HEAD"));
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.header("Content-Length"), std::to_string(c.bytes.size()));
    EXPECT_EQ(head.body, "");
  }
  // The file exists and was just served, so 405 can only come from the method.
  EXPECT_EQ(rawRequest(m_server->port(), getHead("/BG_IMAGES/bg1.png", "POST")).status, 405);
}

// Rules from the file and from flags hold in the same run, each for its own path.
TEST_F(ContentServerTest, FaultRulesComeFromAFileAndFromFlags) {
  writeFile("a.json", "{}");
  writeFile("b.bin", patternBytes(5000, 34));
  writeFile("c.bin", patternBytes(5000, 35));
  writeFile(m_folder / "faults.json", R"({"/a.json": {"status": 500}, "/b.bin": {"dropAfter": 1000}})");
  startServer({"--faults", (m_folder / "faults.json").string(), "--fault", "/c.bin:noLength=true", "--fault",
               "/d.json:status=418"});

  EXPECT_EQ(rawRequest(m_server->port(), getHead("/a.json")).status, 500);
  EXPECT_EQ(rawRequest(m_server->port(), getHead("/d.json")).status, 418) << "a status rule needs no file";
  // The head still announces all 5000 bytes, but the connection closes after 1000; rawRequest
  // reads until that close, so the body size is what was really sent.
  const RawAnswer dropped = rawRequest(m_server->port(), getHead("/b.bin"));
  EXPECT_EQ(dropped.header("Content-Length"), "5000");
  EXPECT_EQ(dropped.body.size(), 1000u);
  const RawAnswer chunked = rawRequest(m_server->port(), getHead("/c.bin"));
  EXPECT_EQ(chunked.header("Transfer-Encoding"), "chunked");
  EXPECT_EQ(chunked.header("Content-Length"), std::nullopt);
}

TEST_F(ContentServerTest, RedirectRulesAnswerWithTheirLocation) {
  writeFile(m_folder / "faults.json", R"({"/moved.json": {"redirect": "/a.json", "status": 301}})");
  startServer(
      {"--faults", (m_folder / "faults.json").string(), "--fault", "/local.json:redirect=file:///etc/hostname"});
  // rawRequest does not follow redirects, so the 3xx answer itself is what gets checked.
  const RawAnswer moved = rawRequest(m_server->port(), getHead("/moved.json"));
  EXPECT_EQ(moved.status, 301);
  EXPECT_EQ(moved.header("Location"), "/a.json");
  const RawAnswer local = rawRequest(m_server->port(), getHead("/local.json"));
  EXPECT_EQ(local.status, 302) << "302 unless the rule gives another 3xx";
  EXPECT_EQ(local.header("Location"), "file:///etc/hostname") << "the flag's value is the address as written";
  EXPECT_THAT(readLog(), HasSubstr("=> 302 to file:///etc/hostname, faults: redirect=file:///etc/hostname"));
}

// Each idle connection holds a worker while it waits for a request; more idle connections than workers must not
// keep a new request waiting for their keep-alive time (5 seconds) to run out.
TEST_F(ContentServerTest, IdleConnectionsDoNotStarveANewRequest) {
  writeFile("a.json", "{}");
  startServer({"--workers", "2"});
  std::vector<int> idle;
  // Two connections occupy the two workers and two more wait ahead of the request timed below.
  for (int i = 0; i < 4; ++i) {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(m_server->port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    idle.push_back(sock);
  }
  std::this_thread::sleep_for(300ms);  // both workers now sit on idle connections

  // The 3-second bound lies under the 5-second keep-alive, so a server that first let an idle
  // connection run out would fail.
  const auto before = std::chrono::steady_clock::now();
  const RawAnswer answer = rawRequest(m_server->port(), getHead("/a.json"));
  const auto waited = std::chrono::steady_clock::now() - before;
  EXPECT_EQ(answer.status, 200);
  EXPECT_LT(waited, 3s) << "the new request waited for the idle connections to time out";
  for (const int sock : idle) close(sock);
}

// Returns a socket the caller must close. Without blocking, the handshake may still be under way
// (EINPROGRESS) and the caller has to poll for its end. EXPECT is used because ASSERT cannot stand
// in a function that returns a value.
int connectedSocket(int port, bool blocking = true) {
  const int sock = socket(AF_INET, SOCK_STREAM | (blocking ? 0 : SOCK_NONBLOCK), 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int result = connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
  EXPECT_TRUE(result == 0 || (!blocking && errno == EINPROGRESS)) << std::strerror(errno);
  return sock;
}

// Clients that send their request head a byte at a time hold a worker each; more of them than workers must not
// keep a new request waiting for as long as they keep dripping.
TEST_F(ContentServerTest, SlowHeadsDoNotStarveANewRequest) {
  writeFile("a.json", "{}");
  startServer({"--workers", "2"});
  std::vector<int> slow;
  for (int i = 0; i < 4; ++i) {
    slow.push_back(connectedSocket(m_server->port()));
    // The head never gets its blank line, so it stays incomplete; the drip below only lengthens
    // the X-Slow value.
    const std::string start = "GET /a.json HTTP/1.1\r\nX-Slow: ";
    send(slow.back(), start.data(), start.size(), MSG_NOSIGNAL);
  }
  std::atomic<bool> done{false};
  std::thread drip([&] {
    // 60 ticks of 100 ms outlast the 3-second bound, so the request cannot pass merely because the
    // dripping stopped.
    for (int tick = 0; tick < 60 && !done; ++tick) {  // six seconds at the most
      for (const int sock : slow) send(sock, "x", 1, MSG_NOSIGNAL);
      std::this_thread::sleep_for(100ms);
    }
  });
  std::this_thread::sleep_for(300ms);  // both workers now read slow heads

  const auto before = std::chrono::steady_clock::now();
  const RawAnswer answer = rawRequest(m_server->port(), getHead("/a.json"));
  const auto waited = std::chrono::steady_clock::now() - before;
  // The thread uses done and slow by reference and writes to the sockets, so it is joined before
  // they are closed and before the locals go.
  done = true;
  drip.join();
  EXPECT_EQ(answer.status, 200);
  EXPECT_LT(waited, 3s) << "the new request waited for the slow heads";
  for (const int sock : slow) close(sock);
}

// A loaded client may take a moment between connecting and sending its first request; while others wait for a
// worker that connection is not idle yet, so it is answered, not closed with nothing said.
TEST_F(ContentServerTest, AFirstRequestSentALittleAfterTheConnectIsAnsweredWhileOthersWait) {
  writeFile("a.json", "{}");
  startServer({"--workers", "1"});
  const int late = connectedSocket(m_server->port());
  timeval timeout{5, 0};
  setsockopt(late, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  std::this_thread::sleep_for(50ms);  // the one worker now waits on the late connection
  RawAnswer queued;
  std::thread other([&] { queued = rawRequest(m_server->port(), getHead("/a.json")); });
  // With the 50 ms above, the late connection has been silent for about 450 ms, most of it with
  // another request waiting for the only worker.
  std::this_thread::sleep_for(400ms);
  const std::string head = getHead("/a.json");
  ASSERT_EQ(send(late, head.data(), head.size(), MSG_NOSIGNAL), static_cast<ssize_t>(head.size()));
  std::string raw;
  char buffer[4096];
  for (ssize_t got = 0; (got = recv(late, buffer, sizeof buffer, 0)) > 0;)
    raw.append(buffer, static_cast<std::size_t>(got));
  close(late);
  // The join comes before queued is read, since the other thread writes it.
  other.join();
  EXPECT_EQ(raw.rfind("HTTP/1.1 200", 0), 0u) << "answer to the late request: '" << raw << "'";
  EXPECT_EQ(queued.status, 200);
}

// A burst of connections (a screen of thumbnails at once) is queued by the kernel while the server cannot accept,
// instead of overflowing a short accept queue and leaving the clients to retry their handshake a second later.
TEST_F(ContentServerTest, ABurstOfConnectionsWaitsInTheAcceptQueue) {
  startServer({});
  // A stopped process cannot accept, but the kernel still completes handshakes for as long as the
  // listen queue has room.
  ASSERT_EQ(kill(m_server->pid(), SIGSTOP), 0);
  constexpr int kBurst = 64;
  std::vector<pollfd> connecting;
  for (int i = 0; i < kBurst; ++i) {
    // Non-blocking, as a blocking connect would hold up the loop once the queue is full.
    connecting.push_back({connectedSocket(m_server->port(), false), POLLOUT, 0});
  }
  int established = 0;
  // Half a second is shorter than the one-second wait before a handshake is retried, so a dropped
  // connection cannot pass on its second try.
  const auto until = std::chrono::steady_clock::now() + 500ms;
  while (established < kBurst && std::chrono::steady_clock::now() < until) {
    poll(connecting.data(), connecting.size(), 50);
    // Each round counts all sockets afresh. A failed connect can also report POLLOUT, so SO_ERROR
    // must be 0 too; error starts at -1 so that a failing getsockopt does not count.
    established = 0;
    for (const pollfd& entry : connecting) {
      int error = -1;
      socklen_t size = sizeof error;
      getsockopt(entry.fd, SOL_SOCKET, SO_ERROR, &error, &size);
      established += (entry.revents & POLLOUT) != 0 && error == 0;
    }
  }
  // Wakes the server before the checks, so that it can react again when the test is torn down.
  kill(m_server->pid(), SIGCONT);
  EXPECT_EQ(established, kBurst);
  for (const pollfd& entry : connecting) close(entry.fd);
}

TEST_F(ContentServerTest, MistakesOnTheCommandLineStopItWithAMessage) {
  writeFile(m_folder / "bad.json", "{\"/a.json\": {\"status\": 5000}}");
  writeFile(m_folder / "notjson.json", "{");
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  const std::string root = m_root.string();
  // Missing or out-of-range options exit with 2; a root that is no folder and bad fault rules exit
  // with 1. The redirect case gives two flags for one path, which are judged together as one rule:
  // a redirect with status 200.
  const std::vector<Case> cases = {
      {"no root", {"--port", "0"}, 2, "--root"},
      {"root is no folder", {"--root", (m_folder / "nothing").string(), "--port", "0"}, 1, "nothing"},
      {"port out of range", {"--root", root, "--port", "70000"}, 2, "70000"},
      {"no workers", {"--root", root, "--port", "0", "--workers", "0"}, 2, "--workers 0"},
      {"unknown fault kind", {"--root", root, "--port", "0", "--fault", "/a.json:explode=1"}, 1, "explode"},
      {"fault flag without a kind", {"--root", root, "--port", "0", "--fault", "/a.json"}, 1, "PATH:KIND=VALUE"},
      {"redirect with a status that is no 3xx",
       {"--root", root, "--port", "0", "--fault", "/a.json:status=200", "--fault", "/a.json:redirect=/b.json"},
       1,
       "3xx"},
      {"status out of range",
       {"--root", root, "--port", "0", "--faults", (m_folder / "bad.json").string()},
       1,
       "bad.json"},
      {"fault file not JSON",
       {"--root", root, "--port", "0", "--faults", (m_folder / "notjson.json").string()},
       1,
       "notjson.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A server that wrongly accepts the arguments would keep running; the limit kills it, and the
    // exit status check then fails instead of the test hanging.
    const auto outcome = ContentServerProcess::run(c.arguments, 5s);
    EXPECT_EQ(outcome.exitStatus, c.status);
    EXPECT_THAT(outcome.standardError, HasSubstr(c.message));
    EXPECT_EQ(outcome.standardOutput, "") << "no address line when it does not listen";
  }
  const auto help = ContentServerProcess::run({"--help"}, 5s);
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_THAT(help.standardOutput, HasSubstr("--faults FILE"));
}

TEST_F(ContentServerTest, StopsCleanlyOnASignalWhileABodyIsStillGoing) {
  writeFile("slow.bin", patternBytes(200000, 36));
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    startServer({"--fault", "/slow.bin:bytesPerSecond=1000"});  // 200 seconds if it were let run
    int sock = -1;
    // Returns once 100 bytes or more have come and leaves the socket open, so the signal arrives
    // in the middle of a transfer.
    const RawAnswer started = rawRequest(m_server->port(), getHead("/slow.bin"), 100, &sock);
    EXPECT_EQ(started.status, 200);
    const auto before = std::chrono::steady_clock::now();
    // 0 means the server handled the signal and left by itself; had SIGTERM (15) ended it, stop
    // would return 128 + 15 = 143.
    EXPECT_EQ(m_server->stop(signal), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - before, ContentServerProcess::kStopLimit);
    close(sock);
    m_server.reset();
  }
}

}  // namespace
}  // namespace letrova
