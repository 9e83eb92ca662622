#include "app/ComponentCatalog.h"

#include "canvas/layerCreator.h"
#include "catalog/TamplateData.h"
#include "platform/controls/ControlRegistration.h"
#include "platform/render/RenderRegistration.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/screen/ActiveSwitch.h"
#include "platform/views/ViewRegistration.h"

namespace letrova {

void ComponentCatalog::registerAll(ComponentRegistry& registry) {
  // ---- Platform ----
  registerViewComponents(registry);
  registerControlComponents(registry);
  registerRenderComponents(registry);
  registry.registerComponent<ActiveSwitch>("ActiveSwitch");

  // ---- The app's own components (shell, catalog, document, canvas, text, gestures, export, promo) ----
  registry.registerComponent<layerCreator>("layerCreator");
  registry.registerComponent<TamplateData>("TamplateData");
}

}  // namespace letrova
