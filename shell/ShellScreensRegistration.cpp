/*
 * Adds ScreenSwitching to layerCreator as a part, while EditingScreenControl is registered as a
 * component of its own, under its class name.
 */
#include "shell/ShellScreensRegistration.h"

#include "canvas/layerCreator.h"
#include "platform/scene/ComponentRegistry.h"
#include "shell/EditingScreenControl.h"
#include "shell/ScreenSwitching.h"

namespace letrova {

void registerShellScreenComponents(ComponentRegistry& registry) {
  registry.addPart<layerCreator, ScreenSwitching>();
  registry.registerComponent<EditingScreenControl>("EditingScreenControl");
}

}  // namespace letrova
