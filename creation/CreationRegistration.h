#pragma once

namespace letrova {

class ComponentRegistry;

// Registers the document writer and loader (XMLManager), its page registry (listAllDetails, getDataFromObject)
// and the drafts part of the editor controller.
void registerCreationComponents(ComponentRegistry& registry);

}  // namespace letrova
