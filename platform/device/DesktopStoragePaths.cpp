/*
 * Works out the app's folders from environment variables, the user-dirs.dirs file and the password
 * database. resolve() combines them into one layout, and the accessors other than
 * packagedAssetsFolder() call it afresh, so nothing is cached and a changed environment shows at
 * the next call. privateDataFolder() and persistentDataPath() also pass their folder to
 * ensureFolder() before returning it; the others only return a path, which may not exist yet.
 */
#include "platform/device/DesktopStoragePaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/device/DeviceError.h"

namespace letrova {

namespace {

// The value of an environment variable when it is an absolute path, lexically normalised, without trailing "/".
std::optional<std::string> absoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  // Unset, empty and relative values all give none, which sends the caller to its default. An
  // empty value is caught because its first character is the terminator.
  if (value == nullptr || value[0] != '/') return std::nullopt;
  // This works on the text alone and follows no symbolic links: "/data//x/../" becomes "/data/",
  // and the loop below cuts it to "/data". The root "/" keeps its slash.
  std::string path = std::filesystem::path(value).lexically_normal().string();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string homeFolder() {
  if (auto home = absoluteVariable("HOME")) return *home;
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  // getpwuid_r() returns 0 with a null result when the user has no entry, so both are checked.
  // pw_dir points into buffer, so the result must be a string of its own.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return std::filesystem::path(found->pw_dir).lexically_normal().string();
  }
  throw DeviceError("cannot find the home folder: HOME is not an absolute path and the user has no home entry");
}

std::string dataHome() {
  if (auto data = absoluteVariable("XDG_DATA_HOME")) return *data;
  return homeFolder() + "/.local/share";
}

std::string cacheHome() {
  if (auto cache = absoluteVariable("XDG_CACHE_HOME")) return *cache;
  return homeFolder() + "/.cache";
}

std::string configHome() {
  if (auto config = absoluteVariable("XDG_CONFIG_HOME")) return *config;
  return homeFolder() + "/.config";
}

// XDG_PICTURES_DIR from user-dirs.dirs: a line XDG_PICTURES_DIR="$HOME/Pictures" or ="/absolute/path", shell
// quoting with backslash escapes; anything else is ignored, as xdg-user-dirs itself does.
std::optional<std::string> configuredPictures(const std::string& home) {
  std::ifstream file(configHome() + "/user-dirs.dirs");
  std::optional<std::string> result;
  std::string line;
  while (std::getline(file, line)) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    // The opening quote is part of the key, so a line with an unquoted value does not match and is
    // skipped.
    const std::string kKey = "XDG_PICTURES_DIR=\"";
    if (line.compare(start, kKey.size(), kKey) != 0) continue;
    std::string value;
    bool closed = false;
    for (std::size_t i = start + kKey.size(); i < line.size(); ++i) {
      // A backslash makes the next character plain, so \" does not end the value. As the last
      // character of a line it is kept, but that line is then skipped for want of a closing quote.
      if (line[i] == '\\' && i + 1 < line.size()) {
        value += line[++i];
      } else if (line[i] == '"') {
        closed = true;
        break;
      } else {
        value += line[i];
      }
    }
    if (!closed) continue;
    // The character after $HOME must be a slash or missing. With home "/home/u", "$HOME/Pics"
    // becomes "/home/u/Pics", while "$HOMEPAGE/x" fails here and is skipped below because it does
    // not start with a slash.
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
      value = home + value.substr(5);
    } else if (value.empty() || value.front() != '/') {
      continue;
    }
    std::string path = std::filesystem::path(value).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    result = path;  // the last valid line wins, as when the file is sourced by a shell
  }
  return result;
}

}  // namespace

DesktopStoragePaths::DesktopStoragePaths(std::string packagedAssetsFolder)
    : m_packagedAssetsFolder(std::move(packagedAssetsFolder)) {}

StorageLayout DesktopStoragePaths::resolve(const std::string& packagedAssetsFolder) {
  const std::string persistent = dataHome() + "/letrova";
  // Needed even when the XDG variables are set, because the pictures folder depends on it; without
  // a home folder the whole call throws.
  const std::string home = homeFolder();
  std::string pictures = configuredPictures(home).value_or(home + "/Pictures");
  if (pictures == home) pictures = home + "/Pictures";
  return {persistent + "/cacheFile", persistent,           persistent + "/app", pictures,
          packagedAssetsFolder,       cacheHome() + "/thumbnails/normal"};
}

std::string DesktopStoragePaths::privateDataFolder() const {
  std::string folder = resolve(m_packagedAssetsFolder).privateDataFolder;
  ensureFolder(folder, 0700);
  return folder;
}

std::string DesktopStoragePaths::publicPicturesFolder() const {
  return resolve(m_packagedAssetsFolder).publicPicturesFolder;
}

std::string DesktopStoragePaths::persistentDataPath() const {
  std::string folder = resolve(m_packagedAssetsFolder).persistentDataPath;
  ensureFolder(folder, 0700);
  return folder;
}

std::string DesktopStoragePaths::applicationDataPath() const {
  return resolve(m_packagedAssetsFolder).applicationDataPath;
}

std::string DesktopStoragePaths::thumbnailFolder() const { return resolve(m_packagedAssetsFolder).thumbnailFolder; }

std::string DesktopStoragePaths::packagedAssetsFolder() const {
  // Checked on use and not in the constructor, so the other folders can still be asked for when no
  // assets folder was given.
  if (m_packagedAssetsFolder.empty()) throw DeviceError("the packaged assets folder was not set by the app");
  return m_packagedAssetsFolder;
}

}  // namespace letrova
