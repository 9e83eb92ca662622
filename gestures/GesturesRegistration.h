#pragma once

namespace letrova {

class ComponentRegistry;

// Registers the direct-manipulation components (and their parts on the editor controller, registered before).
void registerGesturesComponents(ComponentRegistry& registry);

}  // namespace letrova
