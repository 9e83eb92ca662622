#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace letrova::testing {

// The folder written by the built letrova-demo-content with its default seed and pass phrase. It is generated once
// per build of the program and shared by every test process (under a lock, since CTest runs tests side by side);
// tests only read it.
const std::filesystem::path& generatedContent();

struct ProgramRun {
  int status = -1;
  std::string output;  // standard output
};

// Runs letrova-demo-content with the arguments and waits for it.
ProgramRun runGenerator(const std::vector<std::string>& arguments);

// Every regular file below folder, as paths relative to it, sorted.
std::vector<std::string> filesBelow(const std::filesystem::path& folder);

}  // namespace letrova::testing
