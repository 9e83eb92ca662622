/*
 * Adds StartUp to layerCreator as a part, while TemplatesEmptyState is registered as a component
 * of its own, by name.
 */
#include "shell/ShellRegistration.h"

#include "canvas/layerCreator.h"
#include "platform/scene/ComponentRegistry.h"
#include "shell/StartUp.h"
#include "shell/TemplatesEmptyState.h"

namespace letrova {

void registerShellComponents(ComponentRegistry& registry) {
  registry.addPart<layerCreator, StartUp>();
  registry.registerComponent<TemplatesEmptyState>("TemplatesEmptyState");
}

}  // namespace letrova
