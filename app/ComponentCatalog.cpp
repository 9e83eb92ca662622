#include "app/ComponentCatalog.h"

#include "platform/controls/ControlRegistration.h"
#include "platform/render/RenderRegistration.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/screen/ActiveSwitch.h"
#include "platform/views/ViewRegistration.h"

namespace letrova {

void ComponentCatalog::registerAll(ComponentRegistry& registry) {
  // ---- Platform ----
  registry.registerComponent<ActiveSwitch>("ActiveSwitch");
  registerControlComponents(registry);
  registerViewComponents(registry);
  registerRenderComponents(registry);

  // ---- The app's own components (shell, catalog, document, canvas, text, gestures, export, promo) ----
}

}  // namespace letrova
