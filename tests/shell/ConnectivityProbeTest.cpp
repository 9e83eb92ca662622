// The probe against the real content server on loopback, in a real app frame loop.

#include "shell/ConnectivityProbe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/DownloadService.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/App.h"
#include "tests/platform/net/ContentServerProcess.h"
#include "tests/shell/LoopbackPorts.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;

class ConnectivityProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = fs::path(::testing::TempDir()) / ("probe-root-" + std::to_string(::getpid()));
    fs::create_directories(m_root / "uploads/json");
    std::ofstream(m_root / "uploads/json/homecategory.json") << "[]";
    m_app.addNetworkPump([this] { m_client.pump(); });
    m_app.log().setSink([this](LogLevel, std::string_view message) { m_logged += std::string(message) + "\n"; });
  }
  void TearDown() override {
    fs::remove_all(m_root);
    fs::remove(m_root.string() + ".log");
  }

  // Runs the probe of url and steps the app, frames of dt seconds, until it answers (at most about ten seconds).
  std::optional<bool> probe(const std::string& url, double dt = 1.0 / 60.0) {
    std::optional<bool> answer;
    m_app.tasks().start(ConnectivityProbe::run(m_downloads, url, m_app.log(), [&](bool c) { answer = c; }), "probe");
    EXPECT_FALSE(answer.has_value()) << "the probe waits for its request";
    for (int i = 0; i < 2000 && !answer; ++i) {
      m_app.step(dt);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return answer;
  }

  // A small probe limit, so that a body over it is a few kilobytes.
  static DownloadLimits limits() {
    DownloadLimits l;
    l.probe = 4096;
    return l;
  }

  fs::path m_root;
  App m_app;
  HttpClient m_client;
  DownloadService m_downloads{m_client, limits()};
  std::string m_logged;
};

TEST_F(ConnectivityProbeTest, AnAnsweredGetIsOnlineAnErrorStatusOrNoServerIsOffline) {
  ContentServerProcess server({"--root", m_root.string(), "--port", "0", "--log", m_root.string() + ".log"});
  EXPECT_EQ(probe(server.baseUrl() + "/uploads/json/homecategory.json"), true);
  EXPECT_TRUE(m_logged.empty()) << m_logged;

  EXPECT_EQ(probe(server.baseUrl() + "/uploads/json/missing.json"), false);
  EXPECT_NE(m_logged.find("missing.json: HTTP status 404"), std::string::npos) << m_logged;

  // The server's root is a folder, which it does not serve: the reason the probe asks for a catalog file.
  EXPECT_EQ(probe(server.baseUrl() + "/"), false);

  const std::string closed = "http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/";
  EXPECT_EQ(probe(closed), false);
  EXPECT_NE(m_logged.find(closed), std::string::npos) << m_logged;
}

// A server that never ends its answer must not keep the start-up from deciding: a body over the probe's limit, or one
// that trickles in for longer than the probe's time limit, is offline as soon as either limit is reached.
TEST_F(ConnectivityProbeTest, AnEndlessOrTricklingAnswerIsOfflineWithoutWaitingForItsEnd) {
  std::ofstream(m_root / "endless.json") << std::string(2'000'000, ' ');
  std::ofstream(m_root / "trickle.json") << std::string(3000, ' ');
  ContentServerProcess server({"--root", m_root.string(), "--port", "0", "--log", m_root.string() + ".log",  //
                               "--fault", "/endless.json:noLength=true", "--fault",
                               "/endless.json:bytesPerSecond=100000", "--fault", "/trickle.json:bytesPerSecond=100",
                               "--fault", "/trickle.json:chunkSize=10"});
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(probe(server.baseUrl() + "/endless.json"), false) << "20 seconds to send it all";
  EXPECT_NE(m_logged.find("endless.json"), std::string::npos) << m_logged;

  // Frames of half a second: the 20 seconds of app time pass long before the 30 seconds the body takes.
  EXPECT_EQ(probe(server.baseUrl() + "/trickle.json", 0.5), false);
  EXPECT_NE(m_logged.find("trickle.json: no whole answer within 20 seconds"), std::string::npos) << m_logged;
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
}

}  // namespace
}  // namespace letrova
