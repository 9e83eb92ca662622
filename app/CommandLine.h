#pragma once

// The command line of the letrova executable (docs/driver.md lists every flag). Flags live in one table in
// CommandLine.cpp: a later flag is one more row there and one more member here. The configuration flags of the
// shell (server base addresses, the catalog key file) are taken out first by shell/ConfigurationFlags.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry/Geometry.h"
#include "shell/Const.h"

namespace letrova {

struct AppOptions {
  bool help = false;
  bool version = false;
  // Print the controller's fields and operations with the part and folder that declare each, and exit.
  bool listOperations = false;
  bool headless = false;
  // The script to run ("-" for standard input); only with headless.
  std::optional<std::string> script;
  // The screen (window or headless image) in pixels.
  Vec2 screenSize{1080.0f, 1920.0f};
  // True when --screen was given (the window opens at that size, else at half the reference size).
  bool screenSizeGiven = false;
  // With the window: close it after this many frames (0: when the user closes it).
  long frames = 0;
  // With the window: write what it showed last as PNG here when it closes.
  std::optional<std::filesystem::path> windowShot;
  // The folder of the screen description; main.xml in it is loaded at start.
  std::filesystem::path screensFolder;
  // Server addresses, probe address and catalog pass phrase that replace the compiled-in ones (empty: kept).
  ConstOverrides constOverrides;
};

// The outcome of reading the arguments: options, a subcommand to run instead, or a usage mistake.
struct CommandLine {
  AppOptions options;
  // A subcommand and its arguments ("doc", "FILE" for "letrova doc FILE"); empty for a normal start.
  std::vector<std::string> subcommand;
  // A message for the user when the arguments are wrong (exit status 2).
  std::string error;

  // Reads argv[1..] (without the program name). defaultScreensFolder is the compiled-in screens folder.
  static CommandLine parse(const std::vector<std::string>& arguments, std::filesystem::path defaultScreensFolder);
  // The text printed for --help.
  static std::string usage();
};

}  // namespace letrova
