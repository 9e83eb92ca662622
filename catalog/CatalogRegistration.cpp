#include "catalog/CatalogRegistration.h"

#include "catalog/TamplateData.h"
#include "platform/scene/ComponentRegistry.h"

namespace letrova {

void registerCatalogComponents(ComponentRegistry& registry) {
  registry.registerComponent<TamplateData>("TamplateData");
}

}  // namespace letrova
