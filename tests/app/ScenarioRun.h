#pragma once

// A driver script of tests/app/scripts run by the real executable in a temporary folder, and readers for the
// dumps and shots it writes to out/ there. (EditingScenarioTest keeps its own copy of these readers for now.)

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Texture.h"

namespace letrova::test {

class ScenarioRun : public ::testing::Test {
 public:
  using Json = nlohmann::ordered_json;

 protected:
  // Copies the script into a new temporary folder with an empty out/ beside it.
  explicit ScenarioRun(const std::string& script);
  ~ScenarioRun() override;

  // Runs the script headless at the default screen size; the exit code and standard error.
  struct Result {
    int exitCode = -1;
    std::string err;
  };
  Result run() const;

  Json dump(const std::string& name) const;
  std::shared_ptr<gfx::Texture> shot(const std::string& name) const;

  // The first node named name in a dumped subtree (depth first); throws when there is none.
  static const Json& find(const Json& node, const std::string& name);
  // The fields of the first component of a type on a dumped node; throws when it has none.
  static const Json& fields(const Json& node, const std::string& type);

  std::filesystem::path folder;
  std::string scriptName;
};

}  // namespace letrova::test
