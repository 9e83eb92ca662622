/*
 * Turns the advertisement feed into card nodes under a parent node. The online and offline routes
 * both end in useFeed, which filters the parsed feed through selectEntries and stores the outcome
 * in currentAd and customNative_Ads. setNativeCustomAdData reads customNative_Ads, so the
 * selection has to be stored before the cards are built. adPath is likewise set before the probe
 * starts, because either outcome of the probe uses it.
 */
#include "promo/CustomAds.h"

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "shell/StartUp.h"
#include "platform/device/DeviceServices.h"
#include "platform/formats/FileIo.h"
#include "platform/net/DownloadService.h"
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
  // The empty check comes first because front() on an empty array is undefined. An empty
  // identifier is turned away because find("") succeeds in every string, so the first member would
  // decide whatever its name.
  if (apps.empty() || !apps.front().is_object() || packageIdentifier.empty()) return selection;
  const Json& members = apps.front();
  // The first member that names the app decides, "disable" or not.
  for (const auto& [name, entries] : members.items()) {
    if (name.find(packageIdentifier) == std::string::npos) continue;
    selection.member = name;
    if (entries.is_array()) {
      for (const Json& entry : entries) {
        if (!entry.is_object()) continue;
        // Gives a pointer into entry, not a copy, or null when the key is missing or holds no
        // string. The pointer is good only while feed is alive and unchanged.
        const auto text = [&](const char* key) -> const std::string* {
          auto it = entry.find(key);
          return it != entry.end() && it->is_string() ? &it->template get_ref<const std::string&>() : nullptr;
        };
        const std::string* platform = text("platform");
        const std::string* url = text("url");
        const std::string* image = text("image");
        if (!platform || *platform != "android" || !url || !image) continue;
        // With the member "com.a.b", an entry whose url ends in "id=com.a.b" is dropped and one
        // ending in "id=com.x.y" is kept.
        if (url->find(name) != std::string::npos) continue;  // the app's own store page
        // Both lists grow together, after every check has passed, so index i means the same card
        // in each. setNativeCustomAdData relies on this when it indexes imgPath by the size of
        // nativead_url.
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
  adPath = StorageFolders::path(scene(), StorageFolders::kAdsData, "adfile.json").string();
  fs::create_directories(StorageFolders::folder(scene(), StorageFolders::kAdsData));

  DownloadService& downloads = scene().services().require<DownloadService>();
  startTask(ConnectivityProbe::run(downloads, Const::probeUrl(), scene().log(),
                                   [this](bool connected) {
                                     if (connected)
                                       startTask(GetCustomNativeAdData(Const::custom_ads()), "GetCustomNativeAdData");
                                     else
                                       setOfflineData(adPath);
                                   }),
            "CustomAds probe");
}

// URL is taken by value so that the coroutine owns its text across the suspension, even when the
// caller passed a temporary.
Task CustomAds::GetCustomNativeAdData(std::string URL) {
  DownloadService& downloads = scene().services().require<DownloadService>();
  // Parsed before it takes the offline copy's place: a feed that does not parse (or is over the feed's body limit)
  // leaves the earlier copy as it was.
  auto feed = std::make_shared<Json>();
  // Named before the co_await: GCC 12 mishandles a lambda temporary that lives across a suspension.
  ToFileDownloadHandler::Check parse = [feed, URL](const fs::path& staged) {
    *feed = JsonReader::parse(readWholeText(staged), URL);
  };
  // The check fills *feed while the download completes. The shared pointer keeps that result alive
  // after the check itself is gone, so the file is not read a second time.
  const DownloadResult result = co_await downloads.toFile(DownloadKind::Feed, URL, adPath, std::move(parse));
  if (!result.ok) {
    // The last good feed is still on disk: its cards show, as they do offline.
    scene().log().info("advertisement feed: " + result.error + "; the cards of the last good copy show");
    setOfflineData(adPath);
    co_return;
  }
  useFeed(*feed);
}

void CustomAds::setOfflineData(const std::string& jsonFile) {
  std::error_code error;
  // The error_code overload returns false instead of throwing, so a first start without a
  // connection simply ends here.
  if (!fs::is_regular_file(jsonFile, error)) return;
  useFeed(JsonReader::parseFile(jsonFile));
}

void CustomAds::useFeed(const Json& feed) {
  const std::string& package = scene().services().require<DeviceServices>().packageIdentifier;
  Selection selection = selectEntries(feed, package);
  currentAd = selection.member;
  // Stored even when the member is switched off. A feed that names no member for the app resets
  // currentAd to "" and empties the lists.
  customNative_Ads = std::move(selection.cards);
  if (selection.shown) setNativeCustomAdData();
}

// Each call appends a full set of cards: with three stored entries, a second call leaves six.
void CustomAds::setNativeCustomAdData() {
  if (!AdScrollerButtonPrototype || !AdScrollerButtonParent)
    throw SceneError("CustomAds: 'AdScrollerButtonPrototype' or 'AdScrollerButtonParent' is not set");
  for (std::size_t i = 0; i < customNative_Ads.nativead_url.size(); ++i) {
    Node& card = clone(*AdScrollerButtonPrototype, *AdScrollerButtonParent);
    if (!card.activeSelf()) card.setActive(true);
    NativeAdsOpen* open = card.getComponent<NativeAdsOpen>();
    if (!open) throw SceneError("CustomAds: the card '" + card.path() + "' has no NativeAdsOpen");
    // The picture path goes first and the click-through address second. Both are strings, so the
    // compiler would not notice a swap.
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
