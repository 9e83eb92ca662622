#pragma once

namespace letrova {

class ComponentRegistry;

// Registers the direct-manipulation components: the layers' drag handler and handles, the tap and press
// behaviours, the reordering animation and the editor's keyboard shortcuts.
void registerGesturesComponents(ComponentRegistry& registry);

}  // namespace letrova
