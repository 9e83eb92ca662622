/*
 * Gives each test a temporary folder, an HTTP client and, on request, a content server process
 * serving that folder's root. SetUp makes the folders and the client, and startServer must run
 * before url can build an address. Transfers are driven from the test's own thread: the pump
 * helpers call the client repeatedly until a condition holds or a limit is reached. TearDown then
 * drops the client, stops the server and deletes the folder.
 */
#include "tests/platform/net/ServedFolderTest.h"

#include <algorithm>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <thread>

#include "platform/formats/FileIo.h"

namespace letrova {

void ServedFolderTest::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "letrova-net-XXXXXX").string();
  // mkdtemp replaces the six X characters inside the string's own buffer, so pattern holds the
  // real folder name afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  m_folder = pattern;
  m_root = m_folder / "root";
  m_log = m_folder / "log.txt";
  std::filesystem::create_directories(m_root);
  std::filesystem::create_directories(m_folder / "outside");
  m_client = std::make_unique<HttpClient>();
}

std::vector<std::string> ServedFolderTest::listing(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  // Directory iteration has no specified order, so sorting lets tests compare against a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

void ServedFolderTest::TearDown() {
  m_client.reset();
  // Tests that never called startServer have no process to stop.
  if (m_server) {
    EXPECT_EQ(m_server->stop(SIGTERM), 0) << "the content server did not exit cleanly on SIGTERM";
    m_server.reset();
  }
  // Taking the error code keeps a failed removal from throwing out of the teardown.
  std::error_code ignored;
  std::filesystem::remove_all(m_folder, ignored);
}

void ServedFolderTest::startServer(const std::vector<std::string>& extraArguments) {
  // Port 0 lets the system pick a free port, so the address has to come from the running server.
  std::vector<std::string> arguments{"--root", m_root.string(), "--port", "0", "--log", m_log.string()};
  arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
  m_server = std::make_unique<ContentServerProcess>(arguments);
}

std::string ServedFolderTest::url(std::string_view path) const {
  if (!m_server) {
    throw std::logic_error("url() before startServer()");
  }
  return m_server->baseUrl() + std::string(path);
}

// A relative path such as "a/b.json" lands under the served root with its parents created, while
// an absolute one is used unchanged and can lie outside the root.
std::filesystem::path ServedFolderTest::writeFile(const std::filesystem::path& relative, std::string_view bytes) {
  const std::filesystem::path file = relative.is_absolute() ? relative : m_root / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    throw std::runtime_error("cannot write " + file.string());
  }
  return file;
}

std::string ServedFolderTest::readLog() const { return readWhole(m_log); }

// Stops at whichever comes first, the time limit or kPumpLimit passes. The condition is tested
// once more at the end, so a zero limit still reports its current state without pumping.
bool ServedFolderTest::pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (int pumps = 0; pumps < kPumpLimit && std::chrono::steady_clock::now() < until; ++pumps) {
    m_client->pump();
    if (condition()) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return condition();
}

void ServedFolderTest::pumpUntilDone(const HttpRequest& request) {
  EXPECT_TRUE(pumpUntil([&] { return request.isDone(); })) << request.url() << " did not end in time";
}

void ServedFolderTest::pumpFor(std::chrono::milliseconds duration) {
  // A condition that is never true keeps the pump running until a limit ends it.
  pumpUntil([] { return false; }, duration);
}

std::string ServedFolderTest::patternBytes(std::size_t size, unsigned seed) {
  // The standard fixes this generator's sequence, so the same size and seed give the same bytes on
  // every run.
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) {
    byte = static_cast<char>(generator() & 0xff);
  }
  return bytes;
}

std::string ServedFolderTest::readWhole(const std::filesystem::path& file) { return readWholeText(file); }

// Binding to port 0 reserves a free loopback port, getsockname reveals its number, and closing the
// socket leaves nothing listening there. The port is not held afterwards, so use it promptly.
int ServedFolderTest::closedPort() {
  const int sock = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (sock < 0 || bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("no loopback port");
  }
  const int port = ntohs(address.sin_port);
  close(sock);
  return port;
}

}  // namespace letrova
