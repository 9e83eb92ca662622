#pragma once

#include <vector>

#include "tools/demo-content/Artwork.h"

namespace letrova {

// The full-screen frames: decorative borders around a transparent centre, at the size of the editing canvas.
class Frames {
 public:
  static constexpr double kSize = 1080.0;
  // How far from the edge a frame may draw; the centre inside it is transparent in every frame.
  static constexpr double kBorder = 270.0;

  // Every frame, in catalog order.
  static std::vector<Artwork> all();
};

}  // namespace letrova
