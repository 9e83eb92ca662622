#pragma once

#include <vector>

#include "tools/demo-content/Artwork.h"

namespace letrova {

// The pattern pictures that fill the letters of a text: colourful, busy surfaces that read well through glyphs.
class Patterns {
 public:
  static constexpr double kSize = 512.0;

  // Every pattern, in catalog order.
  static std::vector<Artwork> all();
};

}  // namespace letrova
