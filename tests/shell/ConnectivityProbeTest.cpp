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

  // Runs the probe of url and steps the app until it answers (at most about ten seconds).
  std::optional<bool> probe(const std::string& url) {
    std::optional<bool> answer;
    m_app.tasks().start(ConnectivityProbe::run(m_client, url, m_app.log(), [&](bool c) { answer = c; }), "probe");
    EXPECT_FALSE(answer.has_value()) << "the probe waits for its request";
    for (int i = 0; i < 2000 && !answer; ++i) {
      m_app.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return answer;
  }

  fs::path m_root;
  App m_app;
  HttpClient m_client;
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

}  // namespace
}  // namespace letrova
