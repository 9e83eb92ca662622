#pragma once

// The editor controller's fields and operations with the part and the folder that declare each: the registry
// records the source file of every bind call, and a part lives in its folder, so the folder of that file is the
// owner. `letrova --list-operations` prints this table.

#include <string>
#include <string_view>
#include <vector>

namespace letrova {

class ComponentRegistry;

struct HubMember {
  std::string kind;    // "field" or "operation"
  std::string name;    // as the screen description and the driver use it
  std::string part;    // the part's class, or "layerCreator" for the controller's own
  std::string folder;  // the folder whose bind declared it ("canvas")
};

// Every field, then every operation, of the registered layerCreator, each group in registration order. Throws
// SceneError when layerCreator is not registered.
std::vector<HubMember> hubMembers(const ComponentRegistry& registry);

// The rows as a text table with a header line, the columns aligned.
std::string hubMemberTable(const std::vector<HubMember>& members);

// The folder of a source file named as the compiler names it: the name of the folder holding it, or
// "platform/<child>" below platform/; empty for a bare file name.
std::string sourceFolder(std::string_view file);

}  // namespace letrova
