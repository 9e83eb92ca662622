#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace letrova {

// The command line of letrova-content-server.
struct ServerOptions {
  bool help = false;
  std::filesystem::path root;
  int port = -1;
  std::optional<std::filesystem::path> faultsFile;
  std::vector<std::string> faultFlags;  // each "PATH:KIND=VALUE"
  std::optional<std::filesystem::path> logFile;
  int workers = 64;

  // Reads the arguments (argv[0] excluded). Throws std::invalid_argument with a message naming the argument.
  static ServerOptions parse(const std::vector<std::string>& arguments);
  // The text of --help.
  static std::string usage();
};

}  // namespace letrova
