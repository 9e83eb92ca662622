#include "platform/device/AlbumStore.h"

#include <filesystem>
#include <optional>

#include "platform/device/DeviceError.h"
#include "platform/formats/FileIo.h"
#include "platform/formats/FormatError.h"
#include "platform/formats/IoError.h"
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

// The name itself when it is free, else "stem_2.ext", "stem_3.ext", ...: two saves in the same millisecond get the
// same time-stamped name, and the second must not replace the first. atomicCreate decides who gets a name, so even
// two stores racing for one cannot both have it.
std::string storeUnderFreeName(const std::string& folder, const std::string& fileName, ByteView png) {
  const std::filesystem::path name(fileName);
  const std::string stem = name.stem().string();
  const std::string extension = name.extension().string();
  constexpr int kMostTries = 10000;
  for (int n = 1; n <= kMostTries; ++n) {
    const std::string candidate = n == 1 ? fileName : stem + "_" + std::to_string(n) + extension;
    const std::string path = safeJoin(folder, candidate).string();
    if (atomicCreate(path, png)) return path;
  }
  throw IoError("no free name for " + quotedName(fileName) + " in " + folder + " after " + std::to_string(kMostTries) +
                " tries");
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
    stored = storeUnderFreeName(folder, fileName, png);
  } catch (const std::exception& error) {
    m_log(std::string("gallery: ") + quotedName(fileName) + " not stored in album " + quotedName(album) + ": " +
          error.what());
  }
  // Outside the try: an exception thrown by the callback is the caller's, not a failed store.
  if (done) done(stored.has_value(), stored.value_or(std::string()));
}

}  // namespace letrova
