#pragma once

// Driver scripts of tests/app/scripts run by the real executable in a temporary folder, and readers for the dumps,
// shots and files they leave there.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Texture.h"
#include "tests/app/LetrovaProcess.h"
#include "tests/platform/formats/FolderEntries.h"

namespace letrova::test {

class ScenarioRun : public ::testing::Test {
 public:
  using Json = nlohmann::ordered_json;
  using Result = ProcessResult;

 protected:
  // Copies the scripts into a new temporary folder with an empty out/ beside them; KEEP in the environment keeps
  // the folder after the test, to look at what the run left.
  explicit ScenarioRun(std::initializer_list<std::string> scripts);
  explicit ScenarioRun(const std::string& script) : ScenarioRun({script}) {}
  ~ScenarioRun() override;

  // Runs the first script, or the one named, headless at the default screen size, with more arguments after it.
  Result run(const std::vector<std::string>& more = {}) const;
  Result runScript(const std::string& script, const std::vector<std::string>& more = {}) const;
  // The arguments that send the app's content, font, advertisement and probe requests below base ("http://host:port/").
  static std::vector<std::string> contentAddresses(const std::string& base);
  // Writes the demo content into folder/content with the generator and returns that folder; throws when it fails.
  std::filesystem::path generateContent() const;

  // A dump or a shot the script wrote to out/; throws when it wrote none.
  Json dump(const std::string& name) const;
  std::shared_ptr<gfx::Texture> shot(const std::string& name) const;

  // The first node named name in a dumped subtree (depth first); throws when there is none.
  static const Json& find(const Json& node, const std::string& name);
  // The direct child named name of a dumped node; throws when there is none.
  static const Json& child(const Json& node, const std::string& name);
  // The names of a dumped node's children, in order.
  static std::vector<std::string> childNames(const Json& node);
  // The fields of the first component of a type on a dumped node; throws when it has none.
  static const Json& fields(const Json& node, const std::string& type);

  std::filesystem::path folder;
  std::vector<std::string> scripts;
};

}  // namespace letrova::test
