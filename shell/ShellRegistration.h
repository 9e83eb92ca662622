#pragma once

namespace letrova {

class ComponentRegistry;

// Adds the shell's parts to the editor controller (registered before), the start-up and the editor reset, and
// the shell's own components.
void registerShellComponents(ComponentRegistry& registry);

}  // namespace letrova
