#pragma once

namespace letrova {

class ComponentRegistry;

// Every component type of the project, registered in one place under the names the screen description and the
// driver use. A new component type is one line in ComponentCatalog.cpp (and its library in app/CMakeLists.txt).
class ComponentCatalog {
 public:
  // Registers every type into registry (once per registry; a second call throws SceneError).
  static void registerAll(ComponentRegistry& registry);
};

}  // namespace letrova
