#pragma once

#include <vector>

#include "tools/demo-content/Artwork.h"

namespace letrova {

// The background pictures: soft gradients, gentle patterns and a few landscapes drawn with shapes. They fill the
// square editing canvas and are designed at its size; the files hold two thirds of its pixels, which soft pictures
// like these do not miss when the canvas stretches them, and which keeps the served folder small.
class Backgrounds {
 public:
  static constexpr double kSize = 1080.0;
  static constexpr double kPixelScale = 2.0 / 3.0;

  // Every background, in catalog order.
  static std::vector<Artwork> all();
};

}  // namespace letrova
