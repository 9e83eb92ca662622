#pragma once

namespace letrova {

class ComponentRegistry;

// Registers the document writer and loader (XMLManager) and its page registry (listAllDetails, getDataFromObject).
void registerCreationComponents(ComponentRegistry& registry);

}  // namespace letrova
