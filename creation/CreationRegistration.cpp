/*
 * Ties three component types to name strings in the registry and attaches Drafts to layerCreator.
 */
#include "creation/CreationRegistration.h"

#include "creation/Drafts.h"
#include "creation/XMLManager.h"
#include "platform/scene/ComponentRegistry.h"

namespace letrova {

void registerCreationComponents(ComponentRegistry& registry) {
  registry.registerComponent<XMLManager>("XMLManager");
  registry.registerComponent<listAllDetails>("listAllDetails");
  registry.registerComponent<getDataFromObject>("getDataFromObject");
  // Unlike the three above, Drafts is registered without a name, by its owner type.
  registry.addPart<layerCreator, Drafts>();
}

}  // namespace letrova
