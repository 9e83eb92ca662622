#pragma once

#include <stdexcept>
#include <string>

namespace letrova {

// A misuse of the scene (a bad path, an unknown field, a wrong argument, a missing reference).
// The message names the node, component, field or operation involved.
class SceneError : public std::runtime_error {
 public:
  explicit SceneError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace letrova
