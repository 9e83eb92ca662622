#include "app/ComponentCatalog.h"

#include "platform/controls/ControlRegistration.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/screen/ActiveSwitch.h"

namespace letrova {

void ComponentCatalog::registerAll(ComponentRegistry& registry) {
  // ---- Platform ----
  registry.registerComponent<ActiveSwitch>("ActiveSwitch");
  registerControlComponents(registry);

  // ---- The app's own components (shell, catalog, document, canvas, text, gestures, export, promo) ----
}

}  // namespace letrova
