#pragma once

#include <string>

#include "platform/device/DeviceLog.h"
#include "platform/device/GalleryService.h"
#include "platform/device/PermissionService.h"
#include "platform/device/StoragePaths.h"

namespace letrova {

// The saving half of the gallery, shared by the desktop and the scripted gallery: public albums are sub-folders of
// the public pictures folder, and a picture is written with atomicReplace, so a reader never sees half a file.
class AlbumStore {
 public:
  // storage and permissions must outlive the store.
  AlbumStore(const StoragePaths& storage, const PermissionService& permissions, DeviceLog log);

  // The folder of album: public pictures folder + "/" + album, or persistent data path + "/" + album when the
  // pictures query fails (the same fallback the app uses, so that its creations list finds the pictures).
  // Throws FormatError when album is not a plain folder name.
  std::string albumFolder(const std::string& album) const;

  // GalleryService::saveImageToGallery. File and album names must be plain names (no "/", nothing that leaves the
  // folder); a bad name or a failed write is logged and reported as (false, ""). A name already taken in the album
  // is not replaced: the picture is stored as "stem_2.ext" (or _3, ...), the first free one, and that path is
  // reported.
  void save(ByteView png, const std::string& album, const std::string& fileName,
            const GalleryService::SaveCallback& done) const;

 private:
  const StoragePaths& m_storage;
  const PermissionService& m_permissions;
  DeviceLog m_log;
};

}  // namespace letrova
