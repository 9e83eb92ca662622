/*
 * Reads source files, takes the quoted includes that cross a folder border and checks them as a
 * directed graph. readSources gives paths relative to the root, crossFolderIncludes turns each
 * crossing line into an edge between the folders that folderOf names, and upwardIncludes and
 * findCycle each work from that list alone. The functions share no state, so a test can feed them
 * files made up in memory. The order check passes over pairs inside platform/, which leaves those
 * to the cycle check.
 */
#include "tests/architecture/IncludeGraph.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace letrova::architecture {

std::string folderOf(const std::string& path) {
  const std::size_t first = path.find('/');
  if (first == std::string::npos) return {};
  const std::string top = path.substr(0, first);
  if (top != "platform") return top;
  const std::size_t second = path.find('/', first + 1);
  // A file directly in platform/ belongs to platform/ itself.
  return second == std::string::npos ? top : path.substr(0, second);
}

std::vector<Include> crossFolderIncludes(const std::vector<SourceFile>& files) {
  // Anchored at the start of the line, so an include behind // does not match; the quotes keep out
  // <string> and its like.
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Include> out;
  for (const SourceFile& file : files) {
    const std::string from = folderOf(file.path);
    std::istringstream lines(file.text);
    std::string line;
    std::smatch match;
    while (std::getline(lines, line)) {
      if (!std::regex_search(line, match, kInclude)) continue;
      const std::string header = match[1].str();
      const std::string to = folderOf(header);
      // A header named without a folder is the including file's neighbour.
      if (to.empty() || to == from) continue;
      out.push_back({file.path, header, from, to});
    }
  }
  return out;
}

namespace {

bool inPlatform(const std::string& folder) { return folder == "platform" || folder.starts_with("platform/"); }

// The position of a folder in the order: platform/ below everything, then the listed folders; none when unlisted.
std::optional<std::size_t> levelOf(const std::string& folder, const std::vector<std::string>& layers) {
  if (inPlatform(folder)) return 0;
  const auto it = std::find(layers.begin(), layers.end(), folder);
  if (it == layers.end()) return std::nullopt;
  return static_cast<std::size_t>(it - layers.begin()) + 1;
}

}  // namespace

std::vector<Include> upwardIncludes(const std::vector<Include>& includes, const std::vector<std::string>& layers) {
  std::vector<Include> out;
  for (const Include& include : includes) {
    const std::optional<std::size_t> from = levelOf(include.from, layers);
    const std::optional<std::size_t> to = levelOf(include.to, layers);
    if (!from) continue;
    // Inside platform/ the children are ordered by the cycle check only.
    if (inPlatform(include.from) && inPlatform(include.to)) continue;
    // An unlisted target, such as app/, counts as above everything. With layers low and high the
    // levels are 1 and 2, so low including high is reported and high including low is not.
    if (!to || *to > *from) out.push_back(include);
  }
  return out;
}

// Depth-first search: path holds the folders being visited, and meeting one of them again closes a
// circle. A folder marked done led to no cycle and is not entered again.
std::optional<std::vector<std::string>> findCycle(const std::vector<Include>& includes) {
  std::map<std::string, std::set<std::string>> edges;
  for (const Include& include : includes) edges[include.from].insert(include.to);

  enum class Mark { kNone, kOnPath, kDone };
  std::map<std::string, Mark> marks;
  std::vector<std::string> path;
  std::optional<std::vector<std::string>> cycle;
  std::function<void(const std::string&)> visit = [&](const std::string& folder) {
    marks[folder] = Mark::kOnPath;
    path.push_back(folder);
    // Looking up a folder without includes adds an empty entry to edges while the loop below walks
    // it; std::map keeps its iterators valid through that.
    for (const std::string& next : edges[folder]) {
      if (cycle) return;
      if (marks[next] == Mark::kOnPath) {
        // With path a, b, c and c including b, the copy starts at b and gives b, c, b, without the
        // way in.
        std::vector<std::string> found(std::find(path.begin(), path.end(), next), path.end());
        found.push_back(next);
        cycle = found;
        return;
      }
      if (marks[next] == Mark::kNone) visit(next);
    }
    path.pop_back();
    marks[folder] = Mark::kDone;
  };
  for (const auto& [folder, targets] : edges) {
    if (cycle) break;
    if (marks[folder] == Mark::kNone) visit(folder);
  }
  return cycle;
}

std::vector<SourceFile> readSources(const std::filesystem::path& root, const std::vector<std::string>& folders) {
  std::vector<SourceFile> out;
  for (const std::string& folder : folders) {
    const std::filesystem::path dir = root / folder;
    if (!std::filesystem::is_directory(dir)) throw std::runtime_error("no source folder " + dir.string());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      if (!in) throw std::runtime_error("cannot read " + entry.path().string());
      std::ostringstream text;
      text << in.rdbuf();
      // generic_string writes "/" on every platform, which is what folderOf splits on.
      out.push_back({std::filesystem::relative(entry.path(), root).generic_string(), text.str()});
    }
  }
  return out;
}

}  // namespace letrova::architecture
