#include "app/ComponentCatalog.h"

#include "canvas/CanvasRegistration.h"
#include "hub/layerCreator.h"
#include "catalog/CatalogRegistration.h"
#include "creation/CreationRegistration.h"
#include "export/ExportRegistration.h"
#include "gestures/GesturesRegistration.h"
#include "platform/controls/ControlRegistration.h"
#include "platform/render/RenderRegistration.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/screen/ActiveSwitch.h"
#include "platform/views/ViewRegistration.h"
#include "promo/PromoRegistration.h"
#include "shell/ShellRegistration.h"
#include "text/TextRegistration.h"

namespace letrova {

void ComponentCatalog::registerAll(ComponentRegistry& registry) {
  // ---- Platform ----
  registerViewComponents(registry);
  registerControlComponents(registry);
  registerRenderComponents(registry);
  registry.registerComponent<ActiveSwitch>("ActiveSwitch");

  // ---- The editor controller, then each folder's components and its parts on the controller, in this order
  // (the order in which the parts' lifecycle calls run) ----
  registry.registerComponent<layerCreator>("layerCreator");
  registerShellComponents(registry);
  registerCanvasComponents(registry);
  registerCatalogComponents(registry);
  registerTextComponents(registry);
  registerGesturesComponents(registry);
  registerCreationComponents(registry);
  registerExportComponents(registry);
  registerPromoComponents(registry);
}

}  // namespace letrova
