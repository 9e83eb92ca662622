#include "shell/ConfigurationFlags.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace letrova {
namespace {

enum class Kind { BaseAddress, Address, KeyFile };

struct Flag {
  std::string_view name;
  Kind kind;
  std::string ConstOverrides::*target;
};

constexpr Flag kFlags[] = {
    {"--content-url", Kind::BaseAddress, &ConstOverrides::serverUrl},
    {"--font-url", Kind::BaseAddress, &ConstOverrides::fontServerUrl},
    {"--ads-url", Kind::BaseAddress, &ConstOverrides::adsServerUrl},
    {"--probe-url", Kind::Address, &ConstOverrides::probeUrl},
    {"--catalog-key-file", Kind::KeyFile, &ConstOverrides::catalogPassPhrase},
};

bool hasUsableScheme(std::string_view url) {
  for (std::string_view scheme : {"http://", "https://", "file://"}) {
    if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) return true;
  }
  return false;
}

// The key file's text without its trailing line end and blanks. Messages name the file only.
std::string readKeyFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::invalid_argument("--catalog-key-file " + path + ": cannot read the file");
  std::string key((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::invalid_argument("--catalog-key-file " + path + ": cannot read the file");
  while (!key.empty() && (key.back() == '\n' || key.back() == '\r' || key.back() == ' ' || key.back() == '\t')) {
    key.pop_back();
  }
  if (key.empty()) throw std::invalid_argument("--catalog-key-file " + path + ": the file holds no key");
  if (key.find_first_of("\r\n") != std::string::npos) {
    throw std::invalid_argument("--catalog-key-file " + path + ": the key must be one line");
  }
  return key;
}

std::string checkedValue(const Flag& flag, const std::string& value) {
  switch (flag.kind) {
    case Kind::KeyFile:
      return readKeyFile(value);
    case Kind::BaseAddress:
    case Kind::Address:
      if (!hasUsableScheme(value)) {
        throw std::invalid_argument(std::string(flag.name) + " " + value +
                                    ": the address must begin with http://, https:// or file://");
      }
      if (flag.kind == Kind::BaseAddress && value.back() != '/') return value + "/";
      return value;
  }
  return value;
}

} // namespace

ConstOverrides ConfigurationFlags::take(std::vector<std::string>& arguments) {
  ConstOverrides overrides;
  std::vector<std::string> rest;
  std::vector<std::string_view> seen;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const Flag* flag = nullptr;
    for (const Flag& f : kFlags) {
      if (arguments[i] == f.name) flag = &f;
    }
    if (!flag) {
      rest.push_back(std::move(arguments[i]));
      continue;
    }
    for (std::string_view s : seen) {
      if (s == flag->name) throw std::invalid_argument(std::string(flag->name) + " is given more than once");
    }
    seen.push_back(flag->name);
    if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
      throw std::invalid_argument(std::string(flag->name) + " needs a value");
    }
    overrides.*(flag->target) = checkedValue(*flag, arguments[++i]);
  }
  arguments = std::move(rest);
  return overrides;
}

std::string ConfigurationFlags::usage() {
  return "  --content-url URL        base address of the content server (a final / is added when missing)\n"
         "  --font-url URL           base address of the font server\n"
         "  --ads-url URL            base address of the advertisement server\n"
         "  --probe-url URL          the address the connectivity probe requests (default: the content\n"
         "                           server's uploads/json/homecategory.json)\n"
         "  --catalog-key-file FILE  read the font catalog pass phrase from FILE (one line; keep it private)\n";
}

} // namespace letrova
