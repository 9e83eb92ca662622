#include "shell/ShellRegistration.h"

#include "canvas/layerCreator.h"
#include "platform/scene/ComponentRegistry.h"
#include "shell/StartUp.h"

namespace letrova {

void registerShellComponents(ComponentRegistry& registry) { registry.addPart<layerCreator, StartUp>(); }

}  // namespace letrova
