#pragma once

#include "platform/device/StorageLayout.h"
#include "platform/device/StoragePaths.h"

namespace letrova {

// Storage roots fixed at construction, for tests and the headless driver, with the two device queries able to fail
// on demand (to exercise the fallbacks on the persistent data path).
class ScriptedStoragePaths : public StoragePaths {
 public:
  explicit ScriptedStoragePaths(StorageLayout layout);

  // While on, privateDataFolder() throws DeviceError as a failing device query would.
  void setPrivateDataQueryFails(bool fails) { m_privateFails = fails; }
  // While on, publicPicturesFolder() throws DeviceError.
  void setPublicPicturesQueryFails(bool fails) { m_picturesFails = fails; }

  const StorageLayout& layout() const { return m_layout; }

  std::string privateDataFolder() const override;
  std::string publicPicturesFolder() const override;
  std::string persistentDataPath() const override;
  std::string applicationDataPath() const override { return m_layout.applicationDataPath; }
  std::string packagedAssetsFolder() const override { return m_layout.packagedAssetsFolder; }
  std::string thumbnailFolder() const override { return m_layout.thumbnailFolder; }

 private:
  StorageLayout m_layout;
  bool m_privateFails = false;
  bool m_picturesFails = false;
};

}  // namespace letrova
