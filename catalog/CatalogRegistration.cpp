#include "catalog/CatalogRegistration.h"

#include "canvas/CanvasBuilder.h"
#include "canvas/HubPart.h"
#include "catalog/CatalogReading.h"
#include "catalog/CellViewRow.h"
#include "catalog/InfiniteScroll.h"
#include "catalog/MultipleCellTypesDemo.h"
#include "catalog/ScrollContent.h"
#include "catalog/ScrollingData.h"
#include "catalog/TamplateData.h"
#include "catalog/setBgButton.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "text/ColorStyles.h"

namespace letrova {

namespace {

// The canvas builder reaches the styling and the home catalog, which sit above it, through its hooks.
void connectCanvasBuilder() {
  CanvasBuilder::Hooks& hooks = CanvasBuilder::hooks;
  hooks.changeFontColor = [](Color c) {
    if (auto* styles = hubPart<ColorStyles>()) styles->changeFontColor(c);
  };
  hooks.changeFontColorGradient = [](const std::string& direction, const std::string& c1, const std::string& c2,
                                     const std::string& c3, const std::string& c4) {
    if (auto* styles = hubPart<ColorStyles>()) styles->changeFontColorGradient(nullptr, direction, c1, c2, c3, c4);
  };
  hooks.resetSeperateTextColor = [](const std::vector<Color>& colors) {
    if (auto* styles = hubPart<ColorStyles>()) styles->resetSeperateTextColor(colors);
  };
  hooks.homeCatalogNode = []() -> Node* {
    TamplateData* home = TamplateData::_instance.get();
    return home ? &home->node() : nullptr;
  };
}

}  // namespace

void registerCatalogComponents(ComponentRegistry& registry) {
  connectCanvasBuilder();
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
