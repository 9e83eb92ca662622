#include "platform/device/GalleryService.h"

#include <filesystem>

#include "platform/formats/FileIo.h"

namespace letrova {

PictureFile GalleryService::loadPicture(const std::string& path) {
  return {readWholeFile(path), std::filesystem::path(path).filename().string(), path};
}

}  // namespace letrova
