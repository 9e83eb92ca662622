#pragma once
// The catalog download chain, a part of the editor controller: at every start with a connection it refreshes the
// eight catalog files one after another into their folders under the data root, and builds the home template
// catalog after the second and the pickers after the last; without a connection it builds both from the cached
// files at once.
//
//   step  operation                             address (Const)            folder under the data root
//   1     downloadTamplate_JSON                 tamplate_cat_json          /TAMPLATE_JSON/
//   2     downloadTamplate_data_JSON            tamplate_content_json      /TAMPLATE_DATA_JSON/     then
//   setStickerContentData 3     downloadBG_Images_JSON                bg_images_json             /BG_IMAGES_JSON/ 4
//   downloadFrame_Images_JSON             frame_images_json          /FRAME_IMAGES_JSON/ 5
//   downloadStickerCat_Images_JSON        sticker_categoryImg_json   /STICKER_IMAGES_CAT_JSON/ 6
//   downloadStickerContent_Images_JSON    sticker_contentImg_json    /STICKER_IMAGES_CONTENT_JSON/ 7
//   download_Fonts_JSON                   watermark_fonturl          /FONTS_JSON/ 8     downloadPattern_Images_JSON
//   pattern_images_json        /PATTERN_IMAGES_JSON/    then ReadingJSON feed  downloadAdsData custom_ads /AdsData/
//   (side by side)
//
// Each step is a frame task that waits for its download, whatever its outcome, and then starts the next: the steps
// run strictly one after another, at most one catalog request is in flight, a failed step does not stop the chain,
// and ReadingJSON runs once per start, after the pattern step. A download goes through the download service
// (platform/net/DownloadService.h), so a failed refresh keeps the copy of an earlier start and no reader ever sees a
// partial file.

#include <functional>
#include <memory>
#include <string>

#include "hub/HubPart.h"
#include "platform/net/DownloadService.h"
#include "platform/scene/Task.h"

namespace letrova {

class ComponentRegistry;
class TamplateData;

class CatalogDownloadChain : public HubPart {
 public:
  // What the chain and the offline start call to read the cached catalogs. The catalog readers fill them (see
  // CatalogRegistration.cpp); an empty hook is skipped and logged.
  struct Readers {
    // Builds the home template catalog from the two cached template catalogs (TamplateData::setStickerContentData).
    std::function<void(TamplateData&)> setStickerContentData;
    // Reads every cached picker catalog and ends by building the font list (layerCreator.ReadingJSON).
    std::function<void(layerCreator&)> ReadingJSON;
  };
  // The readers of the registry's assembly, filled while the catalog folder registers.
  static Readers& readers(const ComponentRegistry& registry);

  // ---- The steps (frame tasks; each starts the next when its download has ended) ----

  Task downloadTamplate_JSON(std::string url);
  Task downloadTamplate_data_JSON(std::string url);
  Task downloadBG_Images_JSON(std::string url);
  Task downloadFrame_Images_JSON(std::string url);
  Task downloadStickerCat_Images_JSON(std::string url);
  Task downloadStickerContent_Images_JSON(std::string url);
  Task download_Fonts_JSON(std::string url);
  Task downloadPattern_Images_JSON(std::string url);
  // The house-advertisement feed into "/AdsData/"; starts nothing after it.
  Task downloadAdsData(std::string url);

  // Downloads url through the download service into the storage folder (a name like "/FONTS_JSON") under the
  // address's last segment, as a download of kind; true when the file is in place. A failure is logged and leaves
  // the earlier copy.
  TaskOf<bool> FireWebRequest(std::string folder, std::string url, DownloadKind kind);

  // ---- The start-up branches ----

  // Online: the feed download and step 1, side by side.
  void startOnline();
  // Offline: nothing is downloaded; the home catalog, then the pickers, from the cached files.
  void readCachedCatalogs();

  // How many of the eight steps have ended in this run (for the driver and tests); 8 once the chain is through.
  int catalogStepsDone = 0;

  static void bind(PartBuilder<layerCreator, CatalogDownloadChain>& b);

 private:
  // One step: the download of step index (0 to 7) from url, then its follow-up.
  Task runStep(int index, std::string url);
  // setStickerContentData on the shared home catalog controller, when there is one and the hook is filled.
  void buildHomeCatalog();
  // The ReadingJSON hook.
  void readPickerCatalogs();
  // Starts a step as a task of the controller.
  void startStep(int index, std::string url);
};

}  // namespace letrova
