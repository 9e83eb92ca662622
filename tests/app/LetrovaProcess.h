#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace letrova::test {

// What a run of the executable left: its exit status and everything it wrote.
struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the letrova executable with arguments (no shell involved), standard input fed from input, in the working
// folder workFolder (which also holds the captured output while it runs, and the app's home folder: HOME and the
// XDG variables point below it).
ProcessResult runLetrova(const std::vector<std::string>& arguments, const std::filesystem::path& workFolder,
                         const std::string& input = {});
// The same for another program (a path, or a name found on PATH).
ProcessResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& workFolder, const std::string& input = {});

}  // namespace letrova::test
