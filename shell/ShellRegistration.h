#pragma once

namespace letrova {

class ComponentRegistry;

// Adds the shell's parts to the editor controller (registered before).
void registerShellComponents(ComponentRegistry& registry);

}  // namespace letrova
