#include "catalog/CatalogRegistration.h"

#include <string>

#include "canvas/CanvasBuilder.h"
#include "hub/layerCreator.h"
#include "catalog/CatalogDownloadChain.h"
#include "catalog/CatalogFiles.h"
#include "catalog/CatalogReading.h"
#include "catalog/CategoryListReturn.h"
#include "catalog/CellViewRow.h"
#include "catalog/FontCatalogReader.h"
#include "catalog/FontFiles.h"
#include "catalog/FontSelection.h"
#include "catalog/ImageDownloader.h"
#include "catalog/InfiniteScroll.h"
#include "catalog/MultipleCellTypesDemo.h"
#include "catalog/PatternCatalogReader.h"
#include "catalog/PatternItem.h"
#include "catalog/ScrollContent.h"
#include "catalog/ScrollingData.h"
#include "catalog/TamplateData.h"
#include "catalog/setBgButton.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/views/ImageView.h"
#include "shell/StartUp.h"

namespace letrova {

namespace {

// The canvas builder reaches the image cache, the font cache and the home catalog, which sit above it, through its
// hooks (the text styles fill theirs).
void connectCanvasBuilder(ComponentRegistry& registry) {
  CanvasBuilder::Hooks& hooks = CanvasBuilder::hooks(registry);
  // A document names a missing picture by its file name, as the catalogs do: it is asked of the content server's
  // folder of that kind.
  hooks.downloadImage = [](layerCreator& hub, const std::string& name, ImageView* target, const std::string& folder) {
    ImageDownloader* cache = ImageDownloader::Instance(hub.scene());
    if (!cache) return;
    if (const auto address = CatalogFiles::pictureAddress(folder, name, hub.scene().log()))
      cache->downloadImage(*address, NodeRef(), target, folder);
  };
  hooks.dowloadAndSetFont = [](layerCreator& hub, const std::string& fontName) {
    if (ImageDownloader* cache = ImageDownloader::Instance(hub.scene())) cache->dowloadAndSetFont(fontName);
  };
  hooks.homeCatalogNode = [](layerCreator& hub) -> Node* {
    TamplateData* home = TamplateData::_instance(hub.scene());
    return home ? &home->node() : nullptr;
  };
}

}  // namespace

void registerCatalogComponents(ComponentRegistry& registry) {
  registry.registerComponent<TamplateData>("TamplateData");
  registry.registerComponent<ImageDownloader>("ImageDownloader");
  registry.registerComponent<FontSelection>("FontSelection");
  registry.registerComponent<PatternItem>("PatternItem");
  registry.registerComponent<setBgButton>("setBgButton");
  registry.registerComponent<ScrollingData>("ScrollingData");
  registry.registerComponent<MultipleCellTypesDemo>("MultipleCellTypesDemo");
  registry.registerComponent<CellViewRow>("CellViewRow");
  registry.registerComponent<ScrollContent>("ScrollContent");
  registry.registerComponent<InfiniteScroll>("InfiniteScroll");
  registry.addPart<layerCreator, CatalogDownloadChain>();
  registry.addPart<layerCreator, FontCatalogReader>();
  registry.addPart<layerCreator, FontFiles>();
  registry.addPart<layerCreator, PatternCatalogReader>();
  registry.addPart<layerCreator, CatalogReading>();
  registry.addPart<layerCreator, CategoryListReturn>();

  // The start-up branches: online the chain, offline the cached catalogs at once.
  StartUp::StartUpActions& startUp = StartUp::startUpActions(registry);
  startUp.onlineStart = [](layerCreator& hub) { hub.part<CatalogDownloadChain>().startOnline(); };
  startUp.offlineStart = [](layerCreator& hub) { hub.part<CatalogDownloadChain>().readCachedCatalogs(); };
  // The readers the chain calls: the home template catalog after its two catalogs, the pickers after the last.
  CatalogDownloadChain::Readers& readers = CatalogDownloadChain::readers(registry);
  readers.setStickerContentData = [](TamplateData& home) { home.setStickerContentData(); };
  readers.ReadingJSON = [](layerCreator& hub) { hub.part<CatalogReading>().ReadingJSON(); };
  connectCanvasBuilder(registry);
}

}  // namespace letrova
