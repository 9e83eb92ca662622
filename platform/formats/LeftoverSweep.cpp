/*
 * Recognises staging names by their shape alone and deletes the entries below a root that carry
 * them. The sweep first walks the tree and only collects matches, then removes them in a second
 * pass, so the walk does not run over a tree that is being deleted. An entry that cannot be
 * removed goes into the report and does not stop the rest.
 */
#include "platform/formats/LeftoverSweep.h"

#include <array>
#include <string_view>

namespace letrova {

bool isStagingLeftover(const std::string& name) {
  static constexpr std::array<std::string_view, 3> kMarkers = {".tmp-", ".unzip-", ".part-"};
  constexpr std::size_t kRandom = 6;
  if (name.size() < 2 || name.front() != '.') return false;
  for (const std::string_view marker : kMarkers) {
    // The shortest match is a dot, one character of a name, the marker and six random characters:
    // 13 with ".tmp-", as in ".a.tmp-Ab12Cd", where at becomes 2.
    if (name.size() < 1 + 1 + marker.size() + kRandom) continue;
    const std::size_t at = name.size() - kRandom - marker.size();
    if (std::string_view(name).substr(at, marker.size()) != marker) continue;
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
  // symlink_status does not follow links, so a root that is itself a link to a folder gives an
  // empty report, as a plain file does.
  if (!fs::is_directory(fs::symlink_status(root, error))) return report;
  std::vector<fs::path> found;
  fs::recursive_directory_iterator walk(root, fs::directory_options::skip_permission_denied, error);
  if (error) {
    report.failures.push_back("cannot read " + root.string() + ": " + error.message());
    return report;
  }
  for (const fs::recursive_directory_iterator end; walk != end; walk.increment(error)) {
    if (error) {
      report.failures.push_back("cannot read below " + root.string() + ": " + error.message());
      break;
    }
    if (isStagingLeftover(walk->path().filename().string())) {
      found.push_back(walk->path());
      // What a staging folder holds goes with it.
      if (walk->is_directory(error) && !walk->is_symlink(error)) walk.disable_recursion_pending();
    }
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
