#include "app/ComponentCatalog.h"

#include "canvas/MainAreaDetector.h"
#include "canvas/TextElementLayer.h"
#include "canvas/layerCreator.h"
#include "canvas/objectEdit.h"
#include "catalog/CatalogRegistration.h"
#include "gestures/DragNMove.h"
#include "platform/controls/ControlRegistration.h"
#include "platform/render/RenderRegistration.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/screen/ActiveSwitch.h"
#include "platform/views/ViewRegistration.h"
#include "text/ColorController.h"
#include "text/ColorPickerBinding.h"

namespace letrova {

void ComponentCatalog::registerAll(ComponentRegistry& registry) {
  // ---- Platform ----
  registerViewComponents(registry);
  registerControlComponents(registry);
  registerRenderComponents(registry);
  registry.registerComponent<ActiveSwitch>("ActiveSwitch");

  // ---- The app's own components (shell, catalog, document, canvas, text, gestures, export, promo) ----
  registry.registerComponent<layerCreator>("layerCreator");
  registry.registerComponent<objectEdit>("objectEdit");
  registry.registerComponent<TextElementLayer>("TextElementLayer");
  registry.registerComponent<MainAreaDetector>("MainAreaDetector");
  registry.registerComponent<ColorPickerBinding>("ColorPickerBinding");
  registry.registerComponent<ColorController>("ColorController");
  registry.registerComponent<DragNMove>("DragNMove");
  registerCatalogComponents(registry);
}

}  // namespace letrova
