#include "promo/NativeAdsOpen.h"

#include <filesystem>
#include <memory>

#include "platform/device/DeviceServices.h"
#include "platform/formats/FileIo.h"
#include "platform/formats/SafePath.h"
#include "platform/gfx/Texture.h"
#include "platform/net/DownloadHandlerBuffer.h"
#include "platform/net/HttpClient.h"
#include "platform/net/RequestWait.h"
#include "platform/scene/Awaitables.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/views/ImageView.h"
#include "shell/Const.h"
#include "shell/StorageFolders.h"

namespace letrova {

namespace {

std::string lastSegment(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string NativeAdsOpen::cachedPicturePath(const std::string& picturePath) const {
  const std::string folder = Const::appDataStorePath(scene()) + std::string(StorageFolders::kAdsData);
  return safeJoin(folder, lastSegment(picturePath)).string();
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
  gfx::TexturePtr texture = gfx::Texture::decode(bytes, lastSegment(cached));
  if (selectedImgs) selectedImgs->setTexture(std::move(texture));
  co_await nextFrame();
}

Task NativeAdsOpen::LoadFromWeb(std::string url) {
  HttpClient& client = scene().services().require<HttpClient>();
  const std::string address = Const::custom_native_ad_img_path() + url;
  const std::string cached = cachedPicturePath(url);
  auto body = std::make_shared<DownloadHandlerBuffer>();
  std::shared_ptr<HttpRequest> request = client.get(address);
  request->setDownloadHandler(body);
  request = co_await RequestWait(request);
  if (request->isNetworkError() || request->isHttpError()) {
    scene().log().info("advertisement card: " + request->error() + "; the card keeps its picture");
    co_return;
  }
  // Decoded before it is cached: a body that is no picture is not kept, so the next start asks again.
  gfx::TexturePtr texture = gfx::Texture::decode(body->data(), lastSegment(cached));
  if (selectedImgs) selectedImgs->setTexture(std::move(texture));
  atomicReplace(cached, body->data());
}

void NativeAdsOpen::clickURL() { scene().services().require<DeviceServices>().urls->open(url); }

void NativeAdsOpen::bind(ClassBuilder<NativeAdsOpen>& b) {
  b.field("selectedImgs", &NativeAdsOpen::selectedImgs).field("url", &NativeAdsOpen::url);
  b.operation("setData", &NativeAdsOpen::setData);
  b.operation("clickURL", &NativeAdsOpen::clickURL);
}

}  // namespace letrova
