#pragma once

#include <stdexcept>
#include <string>

namespace letrova {

// The window cannot be opened or drawn into (no display, no renderer); the message carries SDL's reason.
class WindowError : public std::runtime_error {
 public:
  explicit WindowError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace letrova
