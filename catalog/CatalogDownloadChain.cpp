/*
 * Refreshes the cached catalog files as a chain of frame tasks and hands the result to reader
 * hooks kept in the component registry. runStep does the work for every step: it waits for
 * FireWebRequest, counts the step, then either starts the next one through startStep or, at the
 * end, reads the pickers. The step index ties everything together, as it selects the folder in
 * kSteps, the follower's address in nextAddress and the point where the home catalog is built. The
 * hooks have to be filled before a build is reached, otherwise that build is logged and skipped.
 */
#include "catalog/CatalogDownloadChain.h"

#include <array>
#include <string_view>
#include <vector>

#include "catalog/TamplateData.h"
#include "platform/net/DownloadService.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/net/RelativeAddress.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "shell/Const.h"
#include "shell/StorageFolders.h"

namespace letrova {

// The hooks live in the registry, not in the chain, so the code that fills them and the chain that
// calls them share one Readers object.
CatalogDownloadChain::Readers& CatalogDownloadChain::readers(const ComponentRegistry& registry) {
  return registry.hooks().get<Readers>();
}

namespace {

// The operation is the name a step's task is started under; the folder is where its file is
// stored.
struct Step {
  const char* operation;
  std::string_view folder;
};

// The steps in download order; the address of step i + 1 is nextAddress(i).
constexpr std::array<Step, 8> kSteps = {{
    {"downloadTamplate_JSON", StorageFolders::kTamplateJson},
    {"downloadTamplate_data_JSON", StorageFolders::kTamplateDataJson},
    {"downloadBG_Images_JSON", StorageFolders::kBgImagesJson},
    {"downloadFrame_Images_JSON", StorageFolders::kFrameImagesJson},
    {"downloadStickerCat_Images_JSON", StorageFolders::kStickerImagesCatJson},
    {"downloadStickerContent_Images_JSON", StorageFolders::kStickerImagesContentJson},
    {"download_Fonts_JSON", StorageFolders::kFontsJson},
    {"downloadPattern_Images_JSON", StorageFolders::kPatternImagesJson},
}};

// The address the step after step index downloads.
const std::string& nextAddress(int index) {
  // Indexed by the step that has just ended: 0 gives the address for step 1. The default serves
  // index 6, whose follower is the pattern step 7; runStep does not ask for a follower of step 7.
  // A new step needs a row in kSteps and a case here at the matching position.
  switch (index) {
    case 0:
      return Const::tamplate_content_json();
    case 1:
      return Const::bg_images_json();
    case 2:
      return Const::frame_images_json();
    case 3:
      return Const::sticker_categoryImg_json();
    case 4:
      return Const::sticker_contentImg_json();
    case 5:
      return Const::watermark_fonturl();
    default:
      return Const::pattern_images_json();
  }
}

}  // namespace

// Each of these enters the chain at its own step and runs on to the end. download_Fonts_JSON, for
// example, downloads step 6, starts step 7 and ends with the pickers, but does not rebuild the
// home catalog, since index 1 is never passed.
Task CatalogDownloadChain::downloadTamplate_JSON(std::string url) { return runStep(0, std::move(url)); }
Task CatalogDownloadChain::downloadTamplate_data_JSON(std::string url) { return runStep(1, std::move(url)); }
Task CatalogDownloadChain::downloadBG_Images_JSON(std::string url) { return runStep(2, std::move(url)); }
Task CatalogDownloadChain::downloadFrame_Images_JSON(std::string url) { return runStep(3, std::move(url)); }
Task CatalogDownloadChain::downloadStickerCat_Images_JSON(std::string url) { return runStep(4, std::move(url)); }
Task CatalogDownloadChain::downloadStickerContent_Images_JSON(std::string url) { return runStep(5, std::move(url)); }
Task CatalogDownloadChain::download_Fonts_JSON(std::string url) { return runStep(6, std::move(url)); }
Task CatalogDownloadChain::downloadPattern_Images_JSON(std::string url) { return runStep(7, std::move(url)); }

// The address is taken by value because a coroutine outlives the call that started it; a reference
// could dangle once the task waits.
Task CatalogDownloadChain::runStep(int index, std::string url) {
  // Whatever the download's outcome (a failure is logged by FireWebRequest or, if it threw, by the scheduler).
  co_await FireWebRequest(std::string(kSteps[static_cast<std::size_t>(index)].folder), url, DownloadKind::Catalog);
  ++catalogStepsDone;

  // Index 1 is the second template file. The home catalog needs both template files, so it is not
  // built after index 0.
  if (index == 1) buildHomeCatalog();
  // With eight steps, index 6 gives 7 < 8 and starts the last step, while index 7 gives 8 < 8,
  // which is false, and reads the pickers instead.
  if (index + 1 < static_cast<int>(kSteps.size())) {
    startStep(index + 1, nextAddress(index));
  } else {
    readPickerCatalogs();
  }
}

void CatalogDownloadChain::startStep(int index, std::string url) {
  const Step& step = kSteps[static_cast<std::size_t>(index)];
  // The next step becomes a task of its own and is not awaited, so the step that started it can
  // finish at once.
  hub().startTask(runStep(index, std::move(url)), step.operation);
}

Task CatalogDownloadChain::downloadAdsData(std::string url) {
  // The feed bypasses runStep, so it does not count in catalogStepsDone and holds up no catalog
  // step.
  co_await FireWebRequest(std::string(StorageFolders::kAdsData), url, DownloadKind::Feed);
}

TaskOf<bool> CatalogDownloadChain::FireWebRequest(std::string folder, std::string url, DownloadKind kind) {
  // The stored name is the address's last segment; one that could leave the folder (or is empty) is refused.
  const std::filesystem::path target = StorageFolders::path(scene(), folder, lastPathSegment(url));
  DownloadService& downloads = hub().scene().services().require<DownloadService>();
  const DownloadResult result = co_await downloads.toFile(kind, url, target);
  // A failed download is an ordinary result here: it is logged and returned as false, and runStep
  // goes on without looking at the value.
  if (!result.ok) hub().scene().log().info("catalog download: " + result.error + "; the cached copy stays as it was");
  co_return result.ok;
}

void CatalogDownloadChain::startOnline() {
  hub().startTask(downloadAdsData(Const::custom_ads()), "downloadAdsData");
  startStep(0, Const::tamplate_cat_json());
}

void CatalogDownloadChain::readCachedCatalogs() {
  // Same order as online, home catalog before pickers, only without waiting for a download.
  buildHomeCatalog();
  readPickerCatalogs();
}

void CatalogDownloadChain::buildHomeCatalog() {
  TamplateData* home = TamplateData::_instance(scene());
  // Having no home controller is accepted without a log line; only a missing hook is reported.
  if (home == nullptr) return;
  const Readers& wired = readers(hub().scene().registry());
  if (!wired.setStickerContentData) {
    hub().scene().log().info("catalogs: no home template catalog reader is wired");
    return;
  }
  wired.setStickerContentData(*home);
}

void CatalogDownloadChain::readPickerCatalogs() {
  const Readers& wired = readers(hub().scene().registry());
  if (!wired.ReadingJSON) {
    hub().scene().log().info("catalogs: no picker catalog reader is wired");
    return;
  }
  wired.ReadingJSON(hub());
}

// The eight step names are the same strings as in kSteps, so a step carries one name whether it is
// called as an operation or started by the chain.
void CatalogDownloadChain::bind(PartBuilder<layerCreator, CatalogDownloadChain>& b) {
  b.field("catalogStepsDone", &CatalogDownloadChain::catalogStepsDone);
  b.operation("downloadTamplate_JSON", &CatalogDownloadChain::downloadTamplate_JSON, {"url"});
  b.operation("downloadTamplate_data_JSON", &CatalogDownloadChain::downloadTamplate_data_JSON, {"url"});
  b.operation("downloadBG_Images_JSON", &CatalogDownloadChain::downloadBG_Images_JSON, {"url"});
  b.operation("downloadFrame_Images_JSON", &CatalogDownloadChain::downloadFrame_Images_JSON, {"url"});
  b.operation("downloadStickerCat_Images_JSON", &CatalogDownloadChain::downloadStickerCat_Images_JSON, {"url"});
  b.operation("downloadStickerContent_Images_JSON", &CatalogDownloadChain::downloadStickerContent_Images_JSON, {"url"});
  b.operation("download_Fonts_JSON", &CatalogDownloadChain::download_Fonts_JSON, {"url"});
  b.operation("downloadPattern_Images_JSON", &CatalogDownloadChain::downloadPattern_Images_JSON, {"url"});
  b.operation("downloadAdsData", &CatalogDownloadChain::downloadAdsData, {"url"});
}

}  // namespace letrova
