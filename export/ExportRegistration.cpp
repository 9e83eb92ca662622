/*
 * Registers CaptureControl and AccountLink as parts of layerCreator, and three standalone
 * components under string names, so a renamed class keeps its registered name until the string
 * here changes too.
 */
#include "export/ExportRegistration.h"

#include "hub/layerCreator.h"
#include "export/AccountLink.h"
#include "export/CaptureControl.h"
#include "export/CreationImageData.h"
#include "export/MenuLinkButton.h"
#include "export/MyCreation.h"
#include "platform/scene/ComponentRegistry.h"

namespace letrova {

void registerExportComponents(ComponentRegistry& registry) {
  registry.addPart<layerCreator, CaptureControl>();
  registry.addPart<layerCreator, AccountLink>();
  registry.registerComponent<MyCreation>("MyCreation");
  registry.registerComponent<CreationImageData>("CreationImageData");
  registry.registerComponent<MenuLinkButton>("MenuLinkButton");
}

}  // namespace letrova
