#pragma once

namespace letrova {

class ComponentRegistry;

// The capture and the menu link on the controller, and the creations list's components.
void registerExportComponents(ComponentRegistry& registry);

}  // namespace letrova
