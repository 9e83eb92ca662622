#pragma once

// Where the window shows the screen image: the largest rect of the image's shape (the reference canvas, portrait)
// that fits the window's drawable area, centred, in whole pixels. What is left on the two sides (or above and
// below) stays black. Touches are mapped through the same rect (WindowInput), so they land where they are drawn.

#include "platform/geometry/Geometry.h"

namespace letrova {

// The rect in area (pixels, origin top-left) that shows an image of the given shape. A shape with a zero side
// fills the whole area (no letterbox).
Rect letterbox(Vec2 area, Vec2 shape);

}  // namespace letrova
