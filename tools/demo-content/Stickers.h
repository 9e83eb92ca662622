#pragma once

#include <string>
#include <vector>

#include "tools/demo-content/Artwork.h"
#include "tools/demo-content/DemoFonts.h"

namespace letrova {

// The stickers, by category: shapes drawn with Cairo (hearts, stars, flowers, crowns, ...) and icon-font glyphs on
// round badges. Each is a die-cut picture with a white margin on a transparent square.
class Stickers {
 public:
  static constexpr double kSize = 256.0;

  struct Category {
    std::string name;               // the tab's name in the sticker picker
    std::vector<Artwork> stickers;  // in catalog order
  };

  // Every category, in catalog order.
  static std::vector<Category> all(const DemoFonts& fonts);
};

}  // namespace letrova
