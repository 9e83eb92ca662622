#pragma once

namespace letrova {

class ComponentRegistry;

// Registers the catalog components (and their parts on the editor controller, registered before).
void registerCatalogComponents(ComponentRegistry& registry);

}  // namespace letrova
