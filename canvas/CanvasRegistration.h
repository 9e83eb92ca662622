#pragma once

namespace letrova {

class ComponentRegistry;

// Registers the canvas components and adds the canvas parts to the editor controller (registered before).
void registerCanvasComponents(ComponentRegistry& registry);

}  // namespace letrova
