#pragma once

#include "platform/net/HttpClient.h"
#include "tests/platform/net/ContentServerProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace letrova {

// A fixture with a temporary folder served by a real content server on loopback and an HTTP client to reach it.
// The folder holds root/ (served) and outside/ (next to it, never served); the server's log goes to log.txt.
// TearDown stops the server with SIGTERM and expects a clean exit.
class ServedFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the server on the root with these extra arguments (fault rules).
  void startServer(const std::vector<std::string>& extraArguments = {});
  // The address of path on the running server ("/a.json" -> "http://127.0.0.1:PORT/a.json").
  std::string url(std::string_view path) const;
  // Writes bytes to root/relative (or anywhere, for an absolute path), making folders; returns the path.
  std::filesystem::path writeFile(const std::filesystem::path& relative, std::string_view bytes);
  // What the server logged so far.
  std::string readLog() const;

  // Pumps the client, with a short sleep between pumps, until condition holds; at most kPumpLimit pumps and
  // limit of time. Returns whether the condition came true.
  bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Pumps until request is done; fails the test when it does not end in time.
  void pumpUntilDone(const HttpRequest& request);
  // Pumps for about duration.
  void pumpFor(std::chrono::milliseconds duration);

  // Deterministic bytes of any value, for bodies that must arrive byte for byte.
  static std::string patternBytes(std::size_t size, unsigned seed);
  static std::string readWhole(const std::filesystem::path& file);
  // The names in folder (staging files included), sorted.
  static std::vector<std::string> listing(const std::filesystem::path& folder);
  // A loopback port that nothing listens on (bound and released).
  static int closedPort();

  static constexpr int kPumpLimit = 100000;

  std::filesystem::path m_folder;
  std::filesystem::path m_root;
  std::filesystem::path m_log;
  std::unique_ptr<ContentServerProcess> m_server;
  std::unique_ptr<HttpClient> m_client;
};

}  // namespace letrova
