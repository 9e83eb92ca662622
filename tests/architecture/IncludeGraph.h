#pragma once

// The include graph between the source folders: which folder's files include headers of which other folder. A
// folder is a top-level folder of the tree ("canvas"), or a child of platform/ ("platform/scene"), since each of
// those is one library.

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace letrova::architecture {

struct SourceFile {
  std::string path;  // relative to the tree's root, with "/" ("canvas/objectEdit.cpp")
  std::string text;
};

// One #include "..." of a file that names a header of another folder.
struct Include {
  std::string file;    // the including file
  std::string header;  // the included header as written
  std::string from;    // the including file's folder
  std::string to;      // the header's folder
};

// The folder a path belongs to: "platform/scene" for "platform/scene/Node.h", "canvas" for "canvas/objectEdit.h";
// empty for a file at the root.
std::string folderOf(const std::string& path);

// Every quoted include between two different folders.
std::vector<Include> crossFolderIncludes(const std::vector<SourceFile>& files);

// The includes that point up: from a folder to one that comes after it in layers (lowest first). platform/ and
// its children sit below every listed folder; a folder that is neither listed nor in platform/ is not checked.
std::vector<Include> upwardIncludes(const std::vector<Include>& includes, const std::vector<std::string>& layers);

// A cycle of folders ("a", "b", "a") when the graph has one.
std::optional<std::vector<std::string>> findCycle(const std::vector<Include>& includes);

// The .h and .cpp files below the given top-level folders of root, read whole.
std::vector<SourceFile> readSources(const std::filesystem::path& root, const std::vector<std::string>& folders);

}  // namespace letrova::architecture
