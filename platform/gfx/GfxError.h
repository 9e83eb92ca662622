#pragma once

#include <stdexcept>
#include <string>

namespace letrova::gfx {

// The error of the drawing layer: a picture or font that cannot be read, named in the message
// ("picture 'bg.png': truncated PNG data").
class GfxError : public std::runtime_error {
 public:
  explicit GfxError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace letrova::gfx
