/*
 * Builds the folder layout of a run below one root.
 */
#include "platform/device/StorageLayout.h"

namespace letrova {

StorageLayout StorageLayout::under(const std::string& root, const std::string& packagedAssetsFolder) {
  const std::string persistent = root + "/data/letrova";
  // Positional: the values must follow the field order of StorageLayout.
  return {persistent + "/cacheFile", persistent, persistent + "/app", root + "/Pictures", packagedAssetsFolder,
          root + "/cache/thumbnails/normal"};
}

}  // namespace letrova
