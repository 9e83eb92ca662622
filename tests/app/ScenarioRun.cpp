#include "tests/app/ScenarioRun.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "LetrovaProcess.h"

namespace letrova::test {

namespace fs = std::filesystem;

ScenarioRun::ScenarioRun(const std::string& script) : scriptName(script) {
  std::string pattern = (fs::temp_directory_path() / "letrova-scenario-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
  folder = pattern;
  fs::copy_file(fs::path(LETROVA_SOURCE_DIR) / "tests/app/scripts" / script, folder / script);
  fs::create_directories(folder / "out");
}

ScenarioRun::~ScenarioRun() {
  std::error_code error;
  fs::remove_all(folder, error);
}

ScenarioRun::Result ScenarioRun::run() const {
  const ProcessResult r = runLetrova({"--headless", "--script", scriptName}, folder);
  return {r.exitCode, r.err};
}

ScenarioRun::Json ScenarioRun::dump(const std::string& name) const {
  std::ifstream in(folder / "out" / name);
  if (!in) throw std::runtime_error("the script wrote no " + name);
  return Json::parse(in);
}

std::shared_ptr<gfx::Texture> ScenarioRun::shot(const std::string& name) const {
  std::ifstream png(folder / "out" / name, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(png), std::istreambuf_iterator<char>()};
  return gfx::Texture::decode(bytes, name);
}

namespace {

const ScenarioRun::Json* findIn(const ScenarioRun::Json& node, const std::string& name) {
  if (node["name"] == name) return &node;
  for (const auto& c : node["children"]) {
    if (const ScenarioRun::Json* found = findIn(c, name)) return found;
  }
  return nullptr;
}

}  // namespace

const ScenarioRun::Json& ScenarioRun::find(const Json& node, const std::string& name) {
  if (const Json* found = findIn(node, name)) return *found;
  throw std::runtime_error("no node " + name + " under " + node["path"].get<std::string>());
}

const ScenarioRun::Json& ScenarioRun::fields(const Json& node, const std::string& type) {
  for (const Json& c : node["components"]) {
    if (c["type"] == type) return c["fields"];
  }
  throw std::runtime_error("no " + type + " on " + node["path"].get<std::string>());
}

}  // namespace letrova::test
