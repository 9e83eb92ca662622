#include "catalog/CatalogRegistration.h"

#include "catalog/CatalogReading.h"
#include "catalog/CellViewRow.h"
#include "catalog/InfiniteScroll.h"
#include "catalog/MultipleCellTypesDemo.h"
#include "catalog/ScrollContent.h"
#include "catalog/ScrollingData.h"
#include "catalog/TamplateData.h"
#include "catalog/setBgButton.h"
#include "platform/scene/ComponentRegistry.h"

namespace letrova {

void registerCatalogComponents(ComponentRegistry& registry) {
  registry.addPart<layerCreator, CatalogReading>();
  registry.registerComponent<TamplateData>("TamplateData");
  registry.registerComponent<setBgButton>("setBgButton");
  registry.registerComponent<ScrollingData>("ScrollingData");
  registry.registerComponent<MultipleCellTypesDemo>("MultipleCellTypesDemo");
  registry.registerComponent<CellViewRow>("CellViewRow");
  registry.registerComponent<ScrollContent>("ScrollContent");
  registry.registerComponent<InfiniteScroll>("InfiniteScroll");
}

}  // namespace letrova
