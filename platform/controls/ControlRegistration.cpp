#include "platform/controls/ControlRegistration.h"

#include "platform/controls/Button.h"
#include "platform/controls/ColorPicker.h"
#include "platform/controls/InputField.h"
#include "platform/controls/Slider.h"
#include "platform/controls/Toggle.h"
#include "platform/controls/ToggleGroup.h"
#include "platform/controls/VerticalLayoutGroup.h"
#include "platform/scene/ComponentRegistry.h"

namespace letrova {

void registerControlComponents(ComponentRegistry& registry) {
  registry.registerComponent<Button>("Button");
  registry.registerComponent<Toggle>("Toggle");
  registry.registerComponent<ToggleGroup>("ToggleGroup");
  registry.registerComponent<Slider>("Slider");
  registry.registerComponent<InputField>("InputField");
  registry.registerComponent<VerticalLayoutGroup>("VerticalLayoutGroup");
  registry.registerComponent<ColorPicker>("ColorPicker");
}

}  // namespace letrova
