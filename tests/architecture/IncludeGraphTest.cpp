// The include graph between folders: nothing includes a folder above it, and no folders include each other in a
// circle. The order is the root CMakeLists.txt's LETROVA_LAYERS, handed to this test as LETROVA_LAYERS.

#include "tests/architecture/IncludeGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace letrova::architecture {
namespace {

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

const std::vector<std::string>& layers() {
  static const std::vector<std::string> kLayers = words(LETROVA_LAYERS);
  return kLayers;
}

std::string describe(const std::vector<Include>& includes) {
  std::string out;
  for (const Include& include : includes) out += "\n  " + include.file + " includes " + include.header;
  return out;
}

std::string describe(const std::vector<std::string>& cycle) {
  std::string out;
  for (const std::string& folder : cycle) out += (out.empty() ? "" : " -> ") + folder;
  return out;
}

// The folders of the real tree: the platform, the editor's folders and the programs on top of them.
std::vector<SourceFile> sourceTree() {
  std::vector<std::string> folders = {"platform"};
  folders.insert(folders.end(), layers().begin(), layers().end());
  folders.insert(folders.end(), {"app", "tools"});
  return readSources(LETROVA_SOURCE_DIR, folders);
}

TEST(IncludeGraphTest, NoFolderIncludesAHeaderOfAFolderAboveIt) {
  ASSERT_FALSE(layers().empty());
  const std::vector<Include> upward = upwardIncludes(crossFolderIncludes(sourceTree()), layers());
  EXPECT_TRUE(upward.empty()) << "includes that point up (the order is LETROVA_LAYERS in CMakeLists.txt):"
                              << describe(upward);
}

TEST(IncludeGraphTest, TheFoldersIncludeEachOtherInNoCycle) {
  const auto cycle = findCycle(crossFolderIncludes(sourceTree()));
  EXPECT_FALSE(cycle.has_value()) << "folders that include each other: "
                                  << describe(cycle.value_or(std::vector<std::string>{}));
}

// A new folder of editor code gets its place in the order; otherwise its includes would go unchecked.
TEST(IncludeGraphTest, EveryLibraryFolderHasAPlaceInTheOrder) {
  const std::vector<std::string> programs = {"platform", "app", "tools", "tests", "bench", "fuzz"};
  for (const auto& entry : std::filesystem::directory_iterator(LETROVA_SOURCE_DIR)) {
    const std::string name = entry.path().filename().string();
    if (!std::filesystem::exists(entry.path() / "CMakeLists.txt")) continue;
    if (std::find(programs.begin(), programs.end(), name) != programs.end()) continue;
    EXPECT_NE(std::find(layers().begin(), layers().end(), name), layers().end())
        << name << "/ has a CMakeLists.txt but no place in LETROVA_LAYERS";
  }
}

// The architecture page's table of the editor's folders follows the same order, so that it cannot drift from it.
TEST(IncludeGraphTest, TheArchitecturePageListsTheFoldersInTheOrder) {
  const std::filesystem::path page = std::filesystem::path(LETROVA_SOURCE_DIR) / "docs" / "architecture.md";
  std::ifstream in(page);
  ASSERT_TRUE(in) << page;
  std::vector<std::string> listed;
  for (std::string line; std::getline(in, line);) {
    // A row of a folder table: | `canvas/` | `letrova_canvas` | ...
    if (!line.starts_with("| `")) continue;
    const std::size_t end = line.find("/`", 3);
    if (end == std::string::npos) continue;
    const std::string folder = line.substr(3, end - 3);
    if (std::find(layers().begin(), layers().end(), folder) != layers().end()) listed.push_back(folder);
  }
  EXPECT_EQ(listed, layers());
}

// The checker itself, on small trees: what it must report and what it must let through.
TEST(IncludeGraphTest, TheCheckerFindsUpwardIncludesAndCycles) {
  struct Case {
    const char* name;
    std::vector<SourceFile> files;
    std::vector<std::string> upward;  // the reported headers
    bool cycle;
  };
  const std::vector<std::string> order = {"low", "high"};
  const std::vector<Case> cases = {
      {"down and sideways within a folder",
       {{"high/A.cpp", "#include \"high/A.h\"\n#include \"low/B.h\"\n#include \"platform/scene/Node.h\"\n"},
        {"low/B.h", "#include <string>\n#include \"B2.h\"\n"}},
       {},
       false},
      {"a lower folder including a higher one",
       {{"low/B.cpp", "  #  include \"high/A.h\"  // why\n"}},
       {"high/A.h"},
       false},
      {"the platform including an editor folder",
       {{"platform/scene/Node.cpp", "#include \"low/B.h\"\n"}},
       {"low/B.h"},
       false},
      {"a listed folder including an unlisted one",
       {{"high/A.cpp", "#include \"app/Launcher.h\"\n"}},
       {"app/Launcher.h"},
       false},
      {"two platform children in a circle",
       {{"platform/gfx/G.cpp", "#include \"platform/net/N.h\"\n"},
        {"platform/net/N.cpp", "#include \"platform/gfx/G.h\"\n"}},
       {},
       true},
      {"a circle through three folders, one of them upward",
       {{"low/B.cpp", "#include \"high/A.h\"\n"},
        {"high/A.cpp", "#include \"app/X.h\"\n"},
        {"app/X.cpp", "#include \"low/B.h\"\n"}},
       {"high/A.h", "app/X.h"},
       true},
      {"an include in a line comment is none", {{"low/B.cpp", "// #include \"high/A.h\"\n"}}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Include> includes = crossFolderIncludes(c.files);
    std::vector<std::string> upward;
    for (const Include& include : upwardIncludes(includes, order)) upward.push_back(include.header);
    EXPECT_EQ(upward, c.upward);
    EXPECT_EQ(findCycle(includes).has_value(), c.cycle);
  }
}

TEST(IncludeGraphTest, ACycleIsReportedAsThePathAroundIt) {
  const std::vector<SourceFile> files = {
      {"a/X.cpp", "#include \"b/Y.h\"\n"}, {"b/Y.cpp", "#include \"c/Z.h\"\n"}, {"c/Z.cpp", "#include \"b/Y.h\"\n"}};
  EXPECT_EQ(findCycle(crossFolderIncludes(files)), (std::vector<std::string>{"b", "c", "b"}));
}

}  // namespace
}  // namespace letrova::architecture
