#pragma once

namespace letrova {

class ComponentRegistry;

// The shell's screen switching: the editor reset on the controller and the editing screen's companion. These sit
// above the catalog (the reset opens the home catalog's creations tab), so they have their own library and
// registration, called after the catalog's.
void registerShellScreenComponents(ComponentRegistry& registry);

}  // namespace letrova
