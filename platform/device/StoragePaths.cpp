#include "platform/device/StoragePaths.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "platform/device/DeviceError.h"

namespace letrova {

void StoragePaths::ensureFolder(const std::string& path, unsigned mode) {
  // A root that is empty or relative would land wherever the process happens to run: nothing is made there.
  if (path.empty() || path.front() != '/') {
    throw DeviceError("the storage folder '" + path + "' is not an absolute path; nothing is created there");
  }
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return;
  const bool created = std::filesystem::create_directories(path, error);
  if (error || !std::filesystem::is_directory(path)) {
    throw DeviceError("cannot create the folder " + path + ": " +
                      (error ? error.message() : std::string("something else is in the way")));
  }
  if (created) ::chmod(path.c_str(), static_cast<mode_t>(mode));
}

}  // namespace letrova
