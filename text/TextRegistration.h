#pragma once

namespace letrova {

class ComponentRegistry;

// Registers the text styling components and adds the styling parts to the editor controller (registered before).
void registerTextComponents(ComponentRegistry& registry);

}  // namespace letrova
