#include "platform/formats/LeftoverSweep.h"

#include <dirent.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <string_view>

namespace letrova {

bool isStagingLeftover(std::string_view name) {
  static constexpr std::array<std::string_view, 3> kMarkers = {".tmp-", ".unzip-", ".part-"};
  constexpr std::size_t kRandom = 6;
  if (name.size() < 2 || name.front() != '.') return false;
  for (const std::string_view marker : kMarkers) {
    if (name.size() < 1 + 1 + marker.size() + kRandom) continue;
    const std::size_t at = name.size() - kRandom - marker.size();
    if (name.substr(at, marker.size()) != marker) continue;
    bool random = true;
    for (std::size_t i = name.size() - kRandom; i < name.size(); ++i) {
      const char c = name[i];
      random = random && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
    }
    if (random) return true;
  }
  return false;
}

SweepReport sweepStagingLeftovers(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  SweepReport report;
  std::error_code error;
  if (!fs::is_directory(fs::symlink_status(root, error))) return report;
  // Read with readdir, not a directory iterator: the album may hold thousands of creations and this runs inside the
  // first frame, and an iterator builds (and splits) a path for every entry where a name is all the test needs.
  std::vector<fs::path> found;
  std::string top = root.string();
  while (top.size() > 1 && top.back() == '/') top.pop_back();
  std::vector<std::string> folders{top};
  while (!folders.empty()) {
    const std::string folder = std::move(folders.back());
    folders.pop_back();
    DIR* stream = ::opendir(folder.c_str());
    if (!stream) {
      // A folder the app may not read holds nothing it wrote: skipped.
      if (errno == EACCES) continue;
      report.failures.push_back("cannot read " + folder + ": " + std::error_code(errno, std::generic_category()).message());
      continue;
    }
    for (;;) {
      errno = 0;
      const dirent* entry = ::readdir(stream);
      if (!entry) {
        if (errno != 0) {
          report.failures.push_back("cannot read " + folder + ": " +
                                    std::error_code(errno, std::generic_category()).message());
        }
        break;
      }
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      const bool leftover = isStagingLeftover(name);
      bool folderToWalk = false;
      if (!leftover) {
        // A link is never followed; what a staging folder holds goes with it, so it is not walked either.
        if (entry->d_type == DT_DIR) {
          folderToWalk = true;
        } else if (entry->d_type == DT_UNKNOWN) {
          struct stat status {};
          folderToWalk = ::lstat((folder + "/" + std::string(name)).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        }
      }
      if (leftover) found.push_back(fs::path(folder) / name);
      if (folderToWalk) folders.push_back(folder + "/" + std::string(name));
    }
    ::closedir(stream);
  }
  for (const fs::path& path : found) {
    fs::remove_all(path, error);
    if (error) {
      report.failures.push_back("cannot remove " + path.string() + ": " + error.message());
    } else {
      report.removed.push_back(path);
    }
  }
  return report;
}

}  // namespace letrova
