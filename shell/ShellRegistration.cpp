/*
 * Makes the shell's classes known to the scene's registry: StartUp and ScreenSwitching are added
 * as parts of layerCreator, while TemplatesEmptyState and EditingScreenControl become components
 * registered under their own names.
 */
#include "shell/ShellRegistration.h"

#include "hub/layerCreator.h"
#include "platform/scene/ComponentRegistry.h"
#include "shell/EditingScreenControl.h"
#include "shell/ScreenSwitching.h"
#include "shell/StartUp.h"
#include "shell/TemplatesEmptyState.h"

namespace letrova {

void registerShellComponents(ComponentRegistry& registry) {
  registry.addPart<layerCreator, StartUp>();
  registry.registerComponent<TemplatesEmptyState>("TemplatesEmptyState");
  registry.addPart<layerCreator, ScreenSwitching>();
  registry.registerComponent<EditingScreenControl>("EditingScreenControl");
}

}  // namespace letrova
