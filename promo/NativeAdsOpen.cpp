#include "promo/NativeAdsOpen.h"

#include <filesystem>
#include <memory>

#include "platform/device/DeviceServices.h"
#include "platform/formats/FileIo.h"
#include "platform/formats/SafePath.h"
#include "platform/gfx/Texture.h"
#include "platform/net/DownloadService.h"
#include "platform/net/RelativeAddress.h"
#include "platform/scene/Awaitables.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/views/ImageView.h"
#include "shell/Const.h"
#include "shell/StorageFolders.h"

namespace letrova {

std::string NativeAdsOpen::cachedPicturePath(const std::string& picturePath) const {
  // Keyed by the whole path: two cards whose pictures share a last segment ("cards/one.png", "more/one.png") keep
  // a file each.
  return StorageFolders::path(scene(), StorageFolders::kAdsData, cacheFileName(picturePath)).string();
}

void NativeAdsOpen::setData(const std::string& imgPath, const std::string& url1) {
  url = url1;
  startTask(fetchImageForCategory(imgPath), "fetchImageForCategory");
}

Task NativeAdsOpen::fetchImageForCategory(std::string url) {
  const std::string cached = cachedPicturePath(url);
  std::error_code error;
  if (!std::filesystem::is_regular_file(cached, error)) {
    startTask(LoadFromWeb(url), "LoadFromWeb");
    co_return;
  }
  const Bytes bytes = readWholeFile(cached);
  co_await nextFrame();
  gfx::TexturePtr texture = gfx::Texture::decode(bytes, std::string(lastPathSegment(cached)));
  if (selectedImgs) selectedImgs->setTexture(std::move(texture));
  co_await nextFrame();
}

Task NativeAdsOpen::LoadFromWeb(std::string url) {
  // The path comes from the feed: it stays below the pictures' address (no "..", no scheme, no absolute path).
  std::string address;
  try {
    address = joinRelativeAddress(Const::custom_native_ad_img_path(), url);
  } catch (const std::invalid_argument& error) {
    scene().log().info(std::string("advertisement card: ") + error.what() + "; the card keeps its picture");
    co_return;
  }
  const std::string cached = cachedPicturePath(url);
  DownloadService& downloads = scene().services().require<DownloadService>();
  // Decoded before it is cached: a body that is no picture is not kept, so the next start asks again.
  auto texture = std::make_shared<gfx::TexturePtr>();
  const std::string name(lastPathSegment(cached));
  // Named before the co_await: GCC 12 mishandles a lambda temporary that lives across a suspension.
  ToFileDownloadHandler::Check decode = [texture, name](const std::filesystem::path& staged) {
    *texture = gfx::Texture::decode(readWholeFile(staged), name);
  };
  const DownloadResult result = co_await downloads.toFile(DownloadKind::Picture, address, cached, std::move(decode));
  if (!result.ok) {
    scene().log().info("advertisement card: " + result.error + "; the card keeps its picture");
    co_return;
  }
  if (selectedImgs) selectedImgs->setTexture(std::move(*texture));
}

// Here url is the member, as last set by setData() or through the bound field.
void NativeAdsOpen::clickURL() { scene().services().require<DeviceServices>().urls->open(url); }

void NativeAdsOpen::bind(ClassBuilder<NativeAdsOpen>& b) {
  b.field("selectedImgs", &NativeAdsOpen::selectedImgs).field("url", &NativeAdsOpen::url);
  b.operation("setData", &NativeAdsOpen::setData);
  b.operation("clickURL", &NativeAdsOpen::clickURL);
}

}  // namespace letrova
