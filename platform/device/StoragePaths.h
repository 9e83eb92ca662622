#pragma once

#include <string>

namespace letrova {

// The storage roots of the device. Every path is absolute, without a trailing "/"; the system appends folder names
// that begin with "/".
class StoragePaths {
 public:
  virtual ~StoragePaths() = default;

  // The app's private data folder (the data root), created on request with mode 0700. Throws DeviceError when it
  // cannot be found or created; the caller then falls back on persistentDataPath().
  virtual std::string privateDataFolder() const = 0;

  // The public pictures folder, which need not exist yet. Throws DeviceError when the query fails; the caller then
  // falls back on persistentDataPath().
  virtual std::string publicPicturesFolder() const = 0;

  // The app's persistent data folder, created on request.
  virtual std::string persistentDataPath() const = 0;

  // The folder of the application's own data (the document writer keeps its file below it); not created here.
  virtual std::string applicationDataPath() const = 0;

  // The read-only folder of files shipped with the app ("/seperatecolor.json" and others).
  virtual std::string packagedAssetsFolder() const = 0;

  // The user's shared thumbnail cache for pictures (128 pixels on the long side), which need not exist yet.
  virtual std::string thumbnailFolder() const = 0;

 protected:
  // Creates path and its parents when missing; throws DeviceError naming path, creating nothing, when it is empty
  // or relative, or when it cannot be made. New folders get mode.
  static void ensureFolder(const std::string& path, unsigned mode);
};

}  // namespace letrova
