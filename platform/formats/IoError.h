#pragma once

#include <stdexcept>
#include <string>

namespace letrova {

// A file system operation that failed (missing file, no space, not a folder). The message names the path and the
// system's reason ("cannot open /data/x.json for reading: No such file or directory").
class IoError : public std::runtime_error {
 public:
  explicit IoError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace letrova
