#include "promo/CustomAds.h"

#include <filesystem>
#include <memory>

#include "shell/StartUp.h"
#include "platform/device/DeviceServices.h"
#include "platform/formats/FileIo.h"
#include "platform/net/DownloadHandlerBuffer.h"
#include "platform/net/HttpClient.h"
#include "platform/net/RequestWait.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/Services.h"
#include "promo/NativeAdsOpen.h"
#include "shell/ConnectivityProbe.h"
#include "shell/Const.h"
#include "shell/StorageFolders.h"

namespace letrova {

namespace fs = std::filesystem;

CustomAds::Selection CustomAds::selectEntries(const Json& feed, const std::string& packageIdentifier) {
  Selection selection;
  const Json& apps = JsonReader::arrayOf(feed, "customads");
  if (apps.empty() || !apps.front().is_object() || packageIdentifier.empty()) return selection;
  const Json& members = apps.front();
  // The first member that names the app decides, "disable" or not.
  for (const auto& [name, entries] : members.items()) {
    if (name.find(packageIdentifier) == std::string::npos) continue;
    selection.member = name;
    if (entries.is_array()) {
      for (const Json& entry : entries) {
        if (!entry.is_object()) continue;
        const auto text = [&](const char* key) -> const std::string* {
          auto it = entry.find(key);
          return it != entry.end() && it->is_string() ? &it->template get_ref<const std::string&>() : nullptr;
        };
        const std::string* platform = text("platform");
        const std::string* url = text("url");
        const std::string* image = text("image");
        if (!platform || *platform != "android" || !url || !image) continue;
        if (url->find(name) != std::string::npos) continue;  // the app's own store page
        selection.cards.nativead_url.push_back(*url);
        selection.cards.imgPath.push_back(*image);
      }
    }
    selection.shown = name.find("disable") == std::string::npos;
    break;
  }
  return selection;
}

void CustomAds::beforeFirstFrame() {
  DeviceServices& device = scene().services().require<DeviceServices>();
  if (!Const::hasAppDataStorePath(scene())) StartUp::datPathFolder(scene(), *device.storage);
  adPath = Const::appDataStorePath(scene()) + std::string(StorageFolders::kAdsData) + "/adfile.json";
  fs::create_directories(Const::appDataStorePath(scene()) + std::string(StorageFolders::kAdsData));

  HttpClient& client = scene().services().require<HttpClient>();
  startTask(ConnectivityProbe::run(client, Const::probeUrl(), scene().log(),
                                   [this](bool connected) {
                                     if (connected)
                                       startTask(GetCustomNativeAdData(Const::custom_ads()), "GetCustomNativeAdData");
                                     else
                                       setOfflineData(adPath);
                                   }),
            "CustomAds probe");
}

Task CustomAds::GetCustomNativeAdData(std::string URL) {
  HttpClient& client = scene().services().require<HttpClient>();
  auto body = std::make_shared<DownloadHandlerBuffer>();
  std::shared_ptr<HttpRequest> request = client.get(URL);
  request->setDownloadHandler(body);
  request = co_await RequestWait(request);
  if (request->isNetworkError() || request->isHttpError()) {
    scene().log().info("advertisement feed: " + request->error() + "; no cards this time");
    co_return;
  }
  // Parsed before it is stored: a feed that does not parse leaves the earlier offline copy in place.
  const Json feed = JsonReader::parse(body->text(), URL);
  atomicReplace(adPath, body->data());
  useFeed(feed);
}

void CustomAds::setOfflineData(const std::string& jsonFile) {
  std::error_code error;
  if (!fs::is_regular_file(jsonFile, error)) return;
  useFeed(JsonReader::parseFile(jsonFile));
}

void CustomAds::useFeed(const Json& feed) {
  const std::string& package = scene().services().require<DeviceServices>().packageIdentifier;
  Selection selection = selectEntries(feed, package);
  currentAd = selection.member;
  customNative_Ads = std::move(selection.cards);
  if (selection.shown) setNativeCustomAdData();
}

void CustomAds::setNativeCustomAdData() {
  if (!AdScrollerButtonPrototype || !AdScrollerButtonParent)
    throw SceneError("CustomAds: 'AdScrollerButtonPrototype' or 'AdScrollerButtonParent' is not set");
  for (std::size_t i = 0; i < customNative_Ads.nativead_url.size(); ++i) {
    Node& card = clone(*AdScrollerButtonPrototype, *AdScrollerButtonParent);
    if (!card.activeSelf()) card.setActive(true);
    NativeAdsOpen* open = card.getComponent<NativeAdsOpen>();
    if (!open) throw SceneError("CustomAds: the card '" + card.path() + "' has no NativeAdsOpen");
    open->setData(customNative_Ads.imgPath[i], customNative_Ads.nativead_url[i]);
  }
}

void CustomAds::bind(ClassBuilder<CustomAds>& b) {
  b.field("AdScrollerButtonPrototype", &CustomAds::AdScrollerButtonPrototype)
      .field("AdScrollerButtonParent", &CustomAds::AdScrollerButtonParent)
      .field("currentAd", &CustomAds::currentAd)
      .field("adPath", &CustomAds::adPath);
  b.operation("setOfflineData", &CustomAds::setOfflineData);
  b.operation("setNativeCustomAdData", &CustomAds::setNativeCustomAdData);
}

}  // namespace letrova
