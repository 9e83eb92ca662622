#pragma once

#include "platform/geometry/Geometry.h"

namespace letrova {

// The phase of a touch in the current frame.
enum class TouchPhase {
  Began,       // the finger went down in this frame
  Moved,       // it moved in this frame
  Stationary,  // it is down and did not move in this frame
  Ended,       // it was lifted in this frame (the touch is gone next frame)
  Cancelled,   // the system took it away in this frame (gone next frame)
};

// One finger (or the mouse, finger 0) as seen in the current frame; positions in screen pixels, origin bottom-left.
struct Touch {
  int fingerId = 0;
  Vec2 position;
  // Movement since the previous frame.
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace letrova
