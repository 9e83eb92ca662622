#include "catalog/CatalogRegistration.h"

#include "canvas/layerCreator.h"
#include "catalog/CatalogDownloadChain.h"
#include "catalog/FontCatalogReader.h"
#include "catalog/FontSelection.h"
#include "catalog/ImageDownloader.h"
#include "catalog/PatternCatalogReader.h"
#include "catalog/PatternItem.h"
#include "catalog/TamplateData.h"
#include "platform/scene/ComponentRegistry.h"
#include "shell/StartUp.h"

namespace letrova {

namespace {

// The cached picker catalogs this folder reads so far: the pattern list, then the font list last.
void readPickerCatalogs(layerCreator& hub) {
  hub.part<PatternCatalogReader>().readPatternCatalog();
  hub.part<FontCatalogReader>().setDetailsButtons();
}

}  // namespace

void registerCatalogComponents(ComponentRegistry& registry) {
  registry.registerComponent<TamplateData>("TamplateData");
  registry.registerComponent<ImageDownloader>("ImageDownloader");
  registry.registerComponent<FontSelection>("FontSelection");
  registry.registerComponent<PatternItem>("PatternItem");
  registry.addPart<layerCreator, CatalogDownloadChain>();
  registry.addPart<layerCreator, FontCatalogReader>();
  registry.addPart<layerCreator, PatternCatalogReader>();

  // The start-up branches: online the chain, offline the cached catalogs at once.
  StartUp::startUpActions.onlineStart = [](layerCreator& hub) { hub.part<CatalogDownloadChain>().startOnline(); };
  StartUp::startUpActions.offlineStart = [](layerCreator& hub) {
    hub.part<CatalogDownloadChain>().readCachedCatalogs();
  };
  // The readers the chain calls: the home template catalog (not read yet) and the picker catalogs.
  CatalogDownloadChain::readers.setStickerContentData = nullptr;
  CatalogDownloadChain::readers.ReadingJSON = readPickerCatalogs;
}

}  // namespace letrova
