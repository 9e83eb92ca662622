#include "text/TextRegistration.h"

#include "platform/scene/ComponentRegistry.h"
#include "text/ColorController.h"
#include "text/ColorPickerBinding.h"
#include "text/ColorStyles.h"

namespace letrova {

void registerTextComponents(ComponentRegistry& registry) {
  registry.addPart<layerCreator, ColorStyles>();
  registry.registerComponent<ColorPickerBinding>("ColorPickerBinding");
  registry.registerComponent<ColorController>("ColorController");
}

}  // namespace letrova
