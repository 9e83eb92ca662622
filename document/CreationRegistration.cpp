/*
 * Makes three component types known to the registry under their string names and attaches Drafts
 * to layerCreator as a part, which takes no name.
 */
#include "document/CreationRegistration.h"

#include "document/Drafts.h"
#include "document/XMLManager.h"
#include "platform/scene/ComponentRegistry.h"

namespace letrova {

void registerCreationComponents(ComponentRegistry& registry) {
  registry.registerComponent<XMLManager>("XMLManager");
  registry.registerComponent<listAllDetails>("listAllDetails");
  registry.registerComponent<getDataFromObject>("getDataFromObject");
  registry.addPart<layerCreator, Drafts>();
}

}  // namespace letrova
