/*
 * Gives each scenario test a private temporary folder, runs the real executable on it and reads
 * back the results. The constructor lays out the scripts and out/, runScript starts the program,
 * and dump and shot then open what it left under out/, so they need a run first. find, child and
 * fields return references into the parsed dump, which must outlive them.
 */
#include "tests/app/ScenarioRun.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/device/ChildProcess.h"

namespace letrova::test {

namespace fs = std::filesystem;

ScenarioRun::ScenarioRun(std::initializer_list<std::string> names) : scripts(names) {
  // mkdtemp overwrites the six X's in place, so the pattern must be a writable string, and folder
  // takes its value only after the call.
  std::string pattern = (fs::temp_directory_path() / "letrova-scenario-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
  folder = pattern;
  for (const std::string& script : scripts) {
    // Throws when the source is absent or the target already exists, so a script listed twice
    // fails here.
    fs::copy_file(fs::path(LETROVA_SOURCE_DIR) / "tests/app/scripts" / script, folder / script);
  }
  fs::create_directories(folder / "out");
}

ScenarioRun::~ScenarioRun() {
  if (::getenv("KEEP")) return;
  // The overload with an error code keeps a failed removal from throwing out of the destructor,
  // which would end the whole test program.
  std::error_code error;
  fs::remove_all(folder, error);
}

ScenarioRun::Result ScenarioRun::run(const std::vector<std::string>& more) const {
  return runScript(scripts.at(0), more);
}

ScenarioRun::Result ScenarioRun::runScript(const std::string& script, const std::vector<std::string>& more) const {
  std::vector<std::string> arguments = {"--headless", "--script", script};
  arguments.insert(arguments.end(), more.begin(), more.end());
  return runLetrova(arguments, folder);
}

// base must end in a slash, because the parts are appended as they are: a base ending in :8080/
// gives :8080/fontserver/.
std::vector<std::string> ScenarioRun::contentAddresses(const std::string& base) {
  return {"--content-url",    base,          "--font-url",       base + "fontserver/", "--ads-url",
          base + "adserver/", "--probe-url", base + "index.html"};
}

fs::path ScenarioRun::generateContent() const {
  const fs::path content = folder / "content";
  auto generator =
      ChildProcess::start({LETROVA_DEMO_CONTENT_PROGRAM, "--out", content.string()}, ChildProcess::Output::Capture);
  if (const int status = generator->wait(); status != 0) {
    throw std::runtime_error("the demo content generator failed with status " + std::to_string(status) + ": " +
                             generator->output());
  }
  return content;
}

ScenarioRun::Json ScenarioRun::dump(const std::string& name) const {
  std::ifstream in(folder / "out" / name);
  if (!in) throw std::runtime_error("the script wrote no " + name);
  return Json::parse(in);
}

std::shared_ptr<gfx::Texture> ScenarioRun::shot(const std::string& name) const {
  std::ifstream png(folder / "out" / name, std::ios::binary);
  if (!png) throw std::runtime_error("the script wrote no " + name);
  // The braces make this a variable; with parentheses the line would declare a function.
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(png), std::istreambuf_iterator<char>()};
  return gfx::Texture::decode(bytes, name);
}

namespace {

// Returns null instead of throwing so that the search can go on with the next sibling; find turns
// a miss of the whole subtree into an error. The node itself is tested before its children.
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

const ScenarioRun::Json& ScenarioRun::child(const Json& node, const std::string& name) {
  for (const Json& c : node["children"]) {
    if (c["name"] == name) return c;
  }
  throw std::runtime_error("no child " + name + " in " + node["path"].get<std::string>());
}

std::vector<std::string> ScenarioRun::childNames(const Json& node) {
  std::vector<std::string> names;
  for (const Json& c : node["children"]) names.push_back(c["name"]);
  return names;
}

const ScenarioRun::Json& ScenarioRun::fields(const Json& node, const std::string& type) {
  for (const Json& c : node["components"]) {
    if (c["type"] == type) return c["fields"];
  }
  throw std::runtime_error("no " + type + " on " + node["path"].get<std::string>());
}

}  // namespace letrova::test
