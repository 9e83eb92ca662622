#pragma once

#include "platform/geometry/Color.h"

namespace letrova::gfx {

// A drop shadow drawn under text: the same glyphs, moved by the offset (in the text's local units, y up, so
// the default lies to the right of and below the text) and coloured with `color`, whose alpha is multiplied by
// each vertex's alpha. A blur above 0 softens it into a glow reaching about three times that far (local units).
struct DropShadow {
  Color color{0.0f, 0.0f, 0.0f, 0.5f};
  float offsetX = 1.0f;
  float offsetY = -1.0f;
  bool enabled = true;
  float blur = 0.0f;
};

}  // namespace letrova::gfx
