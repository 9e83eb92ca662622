/*
 * Reads picture files whole and decodes them into textures. loadPictureTexture() goes through the
 * virtual loadPicture(), so an override also supplies its bytes.
 */
#include "platform/device/GalleryService.h"

#include <filesystem>

#include "platform/formats/FileIo.h"

namespace letrova {

PictureFile GalleryService::loadPicture(const std::string& path) {
  return {readWholeFile(path), std::filesystem::path(path).filename().string(), path};
}

std::shared_ptr<gfx::Texture> GalleryService::loadPictureTexture(const std::string& path) {
  PictureFile file = loadPicture(path);
  return gfx::Texture::decode(file.bytes, file.name);
}

}  // namespace letrova
