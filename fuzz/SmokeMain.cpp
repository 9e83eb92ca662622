// The corpus runner of the default build: feeds every file named on the command line (folders: every file below
// them, in name order) once to the fuzz target, without libFuzzer, so that a normal test run proves the targets
// build and the seed corpus passes.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/formats/FileIo.h"
#include "platform/formats/IoError.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    const fs::path path = argv[i];
    if (fs::is_directory(path)) {
      for (const auto& entry : fs::recursive_directory_iterator(path)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
    } else if (fs::is_regular_file(path)) {
      files.push_back(path);
    } else {
      std::fprintf(stderr, "%s: no such file or folder\n", path.c_str());
      return 2;
    }
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::fprintf(stderr, "no input files: an empty corpus proves nothing\n");
    return 2;
  }
  for (const fs::path& file : files) {
    letrova::Bytes bytes;
    try {
      bytes = letrova::readWholeFile(file);
    } catch (const letrova::IoError& error) {
      std::fprintf(stderr, "%s\n", error.what());
      return 2;
    }
    // A crash or a failed check aborts here, after the file is named.
    std::fprintf(stderr, "%s\n", file.c_str());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  }
  std::printf("%zu inputs passed\n", files.size());
  return 0;
}
