#pragma once

namespace letrova {

class ComponentRegistry;

// Registers the catalog's components: the home catalog controller, the item buttons and the row lists.
void registerCatalogComponents(ComponentRegistry& registry);

}  // namespace letrova
