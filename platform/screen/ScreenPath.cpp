/*
 * Walks a path one step at a time from a node or the scene root, giving null as soon as a step
 * fails.
 */
#include "platform/screen/ScreenPath.h"

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/ValueText.h"

namespace letrova {

Node* resolveScreenPath(Node& from, std::string_view path) {
  path = trimSpaces(path);
  if (path.empty()) return nullptr;
  Node* at = &from;
  if (path.front() == '/') {
    at = &from.scene().root();
    path.remove_prefix(1);
    // "/" ends here; in the loop its empty rest would count as a bad step.
    if (path.empty()) return at;
  }
  while (at) {
    const std::size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    // This also refuses a trailing slash: "A/" finds A, then meets an empty step.
    if (step.empty()) return nullptr;
    if (step == ".") {
      // stays
    } else if (step == "..") {
      at = at->parent();
    } else {
      Node* next = nullptr;
      for (Node* child : at->children()) {
        if (child->name() == step) {
          next = child;
          break;
        }
      }
      at = next;
    }
    if (slash == std::string_view::npos) return at;
    path.remove_prefix(slash + 1);
  }
  return nullptr;
}

}  // namespace letrova
