#include "shell/ConfigurationFlags.h"

#include <filesystem>

#include "platform/formats/FileIo.h"
#include "platform/formats/IoError.h"

namespace letrova {
namespace {

bool hasUsableScheme(std::string_view url) {
  // The client reads servers over http and https only; local files are never a server.
  for (std::string_view scheme : {"http://", "https://"}) {
    if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) return true;
  }
  return false;
}

// The address, or a message naming flag when it cannot be one.
std::string checkAddress(std::string_view flag, const std::string& value, std::string& target, bool isBase) {
  if (!hasUsableScheme(value)) {
    return std::string(flag) + " " + value + ": the address must begin with http:// or https://";
  }
  target = isBase && value.back() != '/' ? value + "/" : value;
  return {};
}

std::string applyContent(ConstOverrides& o, const std::string& value) {
  return checkAddress("--content-url", value, o.serverUrl, true);
}

std::string applyFont(ConstOverrides& o, const std::string& value) {
  return checkAddress("--font-url", value, o.fontServerUrl, true);
}

std::string applyAds(ConstOverrides& o, const std::string& value) {
  return checkAddress("--ads-url", value, o.adsServerUrl, true);
}

std::string applyProbe(ConstOverrides& o, const std::string& value) {
  return checkAddress("--probe-url", value, o.probeUrl, false);
}

// Reads the key file: one line, its line end and trailing blanks dropped. Messages name the file, never the key.
std::string applyKeyFile(ConstOverrides& o, const std::string& path) {
  const std::string where = "--catalog-key-file " + path + ": ";
  std::error_code error;
  // A missing file is not named: the value may be the key itself, given by mistake.
  if (!std::filesystem::exists(path, error)) {
    return "--catalog-key-file: no such file (give the path of a file that holds the key, not the key)";
  }
  // Any file that reads as text will do, a pipe included ("--catalog-key-file <(printenv KEY)").
  if (std::filesystem::is_directory(path, error)) return where + "cannot read the file (it is a folder)";
  std::string key;
  try {
    key = readWholeText(path);
  } catch (const IoError&) {
    return where + "cannot read the file";  // its message would name the file's path, and the path may be the key
  }
  while (!key.empty() && (key.back() == '\n' || key.back() == '\r' || key.back() == ' ' || key.back() == '\t')) {
    key.pop_back();
  }
  if (key.empty()) return where + "the file holds no key";
  if (key.find_first_of("\r\n") != std::string::npos) return where + "the key must be one line";
  o.catalogPassPhrase = std::move(key);
  return {};
}

// A whole number from 1 to Const::kMaxExportScale, nothing else (no sign, no fraction, no trailing text).
std::string applyExportScale(ConstOverrides& o, const std::string& value) {
  const bool oneDigit = value.size() == 1 && value[0] >= '1' && value[0] - '0' <= Const::kMaxExportScale;
  if (!oneDigit) {
    return "--export-scale " + value + ": the scale must be a whole number from 1 to " +
           std::to_string(Const::kMaxExportScale);
  }
  o.exportScale = value[0] - '0';
  return {};
}

constexpr ConfigurationFlag kFlags[] = {
    {"--content-url", "URL", "base address of the content server", &applyContent},
    {"--font-url", "URL", "base address of the font server", &applyFont},
    {"--ads-url", "URL", "base address of the advertisement server", &applyAds},
    {"--probe-url", "URL", "the address the start-up connectivity probe requests", &applyProbe},
    {"--catalog-key-file", "FILE", "read the font catalog pass phrase from FILE (keep the file private)",
     &applyKeyFile},
    {"--export-scale", "N",
     "save pictures at N times the 1080 x 1920 canvas, 1 to 4 (default 1); text and shapes stay sharp",
     &applyExportScale},
};

}  // namespace

std::span<const ConfigurationFlag> ConfigurationFlags::flags() { return kFlags; }

const ConfigurationFlag* ConfigurationFlags::find(std::string_view name) {
  for (const ConfigurationFlag& f : kFlags) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

}  // namespace letrova
