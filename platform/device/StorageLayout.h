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

  // The layout of a test or a headless run that keeps everything below root: root + "/data/letrova/...",
  // root + "/Pictures" and the given assets folder.
  static StorageLayout under(const std::string& root, const std::string& packagedAssetsFolder);
};

}  // namespace letrova
