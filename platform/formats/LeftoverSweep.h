#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace letrova {

// What sweepStagingLeftovers did.
struct SweepReport {
  std::vector<std::filesystem::path> removed;  // files and folders it removed
  std::vector<std::string> failures;           // what it could not remove or read, naming the path
};

// Whether name is one of the hidden names that the app's writers stage their work under and remove or rename when
// they finish: ".NAME.tmp-XXXXXX" (atomicReplace), ".NAME.unzip-XXXXXX" (ZipExtractor), ".NAME.part-XXXXXX"
// (StagedFile, downloads), with exactly six random characters of mkstemp's alphabet.
bool isStagingLeftover(std::string_view name);

// Removes every staging file and folder under root (at any depth, not following links) that a run killed part-way
// left behind. Call it at start-up, before anything writes under root: a staging name of a writer that is running
// would be removed too. A missing root is swept at once.
SweepReport sweepStagingLeftovers(const std::filesystem::path& root);

}  // namespace letrova
