#pragma once

#include <string>

#include "platform/device/StorageLayout.h"
#include "platform/device/StoragePaths.h"

namespace letrova {

// The desktop's storage roots after the XDG base-directory and user-directory conventions, read from the environment
// at each call (tests point HOME and the XDG variables at a temporary folder):
//   persistent data path   $XDG_DATA_HOME/letrova           ($XDG_DATA_HOME defaults to ~/.local/share)
//   private data folder    $XDG_DATA_HOME/letrova/cacheFile
//   application data path  $XDG_DATA_HOME/letrova/app
//   public pictures folder XDG_PICTURES_DIR from $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config), else ~/Pictures
//   packaged assets folder as given by the app
//   thumbnail folder       $XDG_CACHE_HOME/thumbnails/normal  ($XDG_CACHE_HOME defaults to ~/.cache), shared with
//                          the desktop's other programs
// Relative XDG values are ignored, as the convention says. The home folder is $HOME, else the password database's.
// The pictures folder is read from the file rather than by running xdg-user-dir: same answer, no process, and it
// works where the tool is not installed. A pictures entry equal to the home folder (the convention's way to switch it
// off) also falls back to ~/Pictures, so that albums never land directly in the home folder.
class DesktopStoragePaths : public StoragePaths {
 public:
  explicit DesktopStoragePaths(std::string packagedAssetsFolder);

  // The whole layout as the environment gives it now; throws DeviceError when no home folder can be found.
  static StorageLayout resolve(const std::string& packagedAssetsFolder);

  std::string privateDataFolder() const override;
  std::string publicPicturesFolder() const override;
  std::string persistentDataPath() const override;
  std::string applicationDataPath() const override;
  std::string packagedAssetsFolder() const override;
  std::string thumbnailFolder() const override;

 private:
  std::string m_packagedAssetsFolder;
};

}  // namespace letrova
