/*
 * Hands out the folders of a fixed layout, creating the private and persistent data folders when
 * they are asked for and missing.
 */
#include "platform/device/ScriptedStoragePaths.h"

#include "platform/device/DeviceError.h"

namespace letrova {

ScriptedStoragePaths::ScriptedStoragePaths(StorageLayout layout) : m_layout(std::move(layout)) {}

std::string ScriptedStoragePaths::privateDataFolder() const {
  // Checked first, so a scripted failure leaves no folder behind.
  if (m_privateFails) throw DeviceError("the private data folder query failed (scripted)");
  ensureFolder(m_layout.privateDataFolder, 0700);
  return m_layout.privateDataFolder;
}

std::string ScriptedStoragePaths::publicPicturesFolder() const {
  if (m_picturesFails) throw DeviceError("the public pictures folder query failed (scripted)");
  // Returned without being created, so a caller that writes here has to make the folder.
  return m_layout.publicPicturesFolder;
}

std::string ScriptedStoragePaths::persistentDataPath() const {
  ensureFolder(m_layout.persistentDataPath, 0700);
  return m_layout.persistentDataPath;
}

}  // namespace letrova
