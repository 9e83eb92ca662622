#pragma once

#include <string>

namespace letrova {

// The storage roots of the app, as absolute paths without a trailing "/".
struct StorageLayout {
  std::string privateDataFolder;     // the data root: ".../letrova/cacheFile"
  std::string persistentDataPath;    // ".../letrova"
  std::string applicationDataPath;   // ".../letrova/app"
  std::string publicPicturesFolder;  // the user's pictures folder; albums are its sub-folders
  std::string packagedAssetsFolder;  // read-only files shipped with the app
  std::string thumbnailFolder;       // the user's shared cache of 128-pixel thumbnails (".../thumbnails/normal")

  // The layout of a test or a headless run that keeps everything below root: root + "/data/letrova/...",
  // root + "/Pictures", the given assets folder and root + "/cache/thumbnails/normal".
  static StorageLayout under(const std::string& root, const std::string& packagedAssetsFolder);
};

}  // namespace letrova
