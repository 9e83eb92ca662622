#pragma once

#include <stdexcept>
#include <string>

namespace letrova {

// A device service that cannot do what was asked: a storage query that fails, no picker available, a refused URL,
// a scripted dialog without an answer. The message names the dialog, the program, the path or the URL involved.
class DeviceError : public std::runtime_error {
 public:
  explicit DeviceError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace letrova
