#pragma once

#include "platform/geometry/Geometry.h"
#include "platform/scene/Ref.h"

namespace letrova {

// What a pointer handler receives. Positions and deltas are screen pixels, origin bottom-left; divide by the
// App's scaleFactor() for canvas units.
struct PointerEvent {
  int pointerId = 0;
  // Where the pointer is now.
  Vec2 position;
  // Where it went down.
  Vec2 pressPosition;
  // Drag events: the movement since the previous drag event (the first one covers the movement since the press,
  // so the deltas of one drag add up to the whole movement).
  Vec2 delta;
  // Scroll events: the wheel movement (y positive away from the user).
  Vec2 scrollDelta;
  // The topmost node under the pointer when the event was made (the handler may sit on an ancestor of it).
  NodeRef hit;
};

}  // namespace letrova
