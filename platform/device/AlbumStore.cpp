#include "platform/device/AlbumStore.h"

#include <filesystem>
#include <optional>

#include "platform/device/DeviceError.h"
#include "platform/formats/FileIo.h"
#include "platform/formats/FormatError.h"
#include "platform/formats/SafePath.h"

namespace letrova {

namespace {

// A single safe path component: outside names never choose a sub-folder.
void requirePlainName(const std::string& name, const char* what) {
  std::string reason = unsafeNameReason(name);
  if (reason.empty() && name.find('/') != std::string::npos) reason = "it contains \"/\"";
  if (!reason.empty())
    throw FormatError(std::string(what) + " " + quotedName(name) + " is not a plain name: " + reason);
}

}  // namespace

AlbumStore::AlbumStore(const StoragePaths& storage, const PermissionService& permissions, DeviceLog log)
    : m_storage(storage), m_permissions(permissions), m_log(orStandardError(std::move(log))) {}

std::string AlbumStore::albumFolder(const std::string& album) const {
  requirePlainName(album, "album");
  std::string pictures;
  try {
    pictures = m_storage.publicPicturesFolder();
  } catch (const DeviceError& error) {
    m_log(std::string("gallery: ") + error.what() + "; albums go to the persistent data path");
    pictures = m_storage.persistentDataPath();
  }
  return safeJoin(pictures, album).string();
}

void AlbumStore::save(ByteView png, const std::string& album, const std::string& fileName,
                      const GalleryService::SaveCallback& done) const {
  if (!m_permissions.isGranted(Permission::WriteStorage)) {
    m_log("gallery: " + quotedName(fileName) + " not stored: the write permission is not granted");
    return;
  }
  std::optional<std::string> stored;
  try {
    requirePlainName(fileName, "file name");
    const std::string folder = albumFolder(album);  // checks the album name before anything is created
    std::filesystem::create_directories(folder);
    const std::string path = safeJoin(folder, fileName).string();
    atomicReplace(path, png);
    stored = path;
  } catch (const std::exception& error) {
    m_log(std::string("gallery: ") + quotedName(fileName) + " not stored in album " + quotedName(album) + ": " +
          error.what());
  }
  // Outside the try: an exception thrown by the callback is the caller's, not a failed store.
  if (done) done(stored.has_value(), stored.value_or(std::string()));
}

}  // namespace letrova
