/*
 * Registers three parts on layerCreator by type and four component types under a string name.
 */
#include "canvas/CanvasRegistration.h"

#include "canvas/CanvasBuilder.h"
#include "canvas/FitToText.h"
#include "canvas/LayerOperations.h"
#include "canvas/LayerSelection.h"
#include "canvas/MainAreaDetector.h"
#include "canvas/TextElementLayer.h"
#include "canvas/objectEdit.h"
#include "platform/scene/ComponentRegistry.h"

namespace letrova {

void registerCanvasComponents(ComponentRegistry& registry) {
  registry.addPart<layerCreator, LayerOperations>();
  registry.addPart<layerCreator, LayerSelection>();
  registry.addPart<layerCreator, CanvasBuilder>();
  // The string is the registered name and is separate from the C++ class name, so renaming the
  // class does not change it.
  registry.registerComponent<objectEdit>("objectEdit");
  registry.registerComponent<TextElementLayer>("TextElementLayer");
  registry.registerComponent<MainAreaDetector>("MainAreaDetector");
  registry.registerComponent<FitToText>("FitToText");
}

}  // namespace letrova
