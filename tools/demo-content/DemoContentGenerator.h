#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace letrova {

// What to generate.
struct DemoContentOptions {
  std::filesystem::path out;  // the folder the content server will serve
  std::uint64_t seed = 1;     // the same seed gives the same bytes
  std::string passPhrase;     // the font catalog's key material; never written to a message
};

// What was written.
struct DemoContentSummary {
  std::size_t files = 0;
  std::uintmax_t bytes = 0;
};

// Writes the demo content: one folder that serves as the content server, with the font server under "fontserver/"
// and the advertisement server under "adserver/" (the layout of the default addresses in shell/Const.h). Every
// catalog, picture, package and feed lies at the path its address in Const names below its server.
class DemoContentGenerator {
 public:
  // Written into every generated folder; a folder that holds it may be replaced by a later run.
  static constexpr const char* kMarkerFile = ".letrova-demo-content";
  // A small page at the root, so that the root folder of the server has an address that answers.
  static constexpr const char* kIndexPage = "index.html";

  // Writes the folder, all or nothing: the content is built in a hidden sibling and takes the folder's place only
  // when complete. The folder may be missing, empty, or an earlier output (it holds kMarkerFile); anything else is
  // refused, so that a mistyped --out never deletes someone's files. Throws std::runtime_error (or an IoError)
  // naming the folder or file at fault.
  static DemoContentSummary generate(const DemoContentOptions& options);

  // The path below the content root that serves an address formed by Const ("uploads/json/bgimages.json").
  // Throws std::logic_error when the address is not below the content server's base address.
  static std::string servedPath(const std::string& address);
};

}  // namespace letrova
