#pragma once

// Lines up the active children of its node from left to right, spacing apart, inside the padding, in child order.
// Each child keeps its own size, is anchored to the left edge of this node and centred on its height. With
// fitContentWidth the node's own width becomes what the children need, which is what the content of a horizontal
// scroll view wants.
//
// The arrangement runs in the frame's layout pass, with the vertical groups, inner groups first.

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"

namespace letrova {

class HorizontalLayoutGroup : public Component {
 public:
  // The gap between one child's right edge and the next child's left edge (canvas units; may be negative).
  float spacing = 0.0f;
  float paddingLeft = 0.0f;
  float paddingRight = 0.0f;
  // Sets this node's width to the padding plus the children in a row.
  bool fitContentWidth = false;

  // Places the children now (the layout pass calls this every frame).
  void applyLayout();

  static void bind(ClassBuilder<HorizontalLayoutGroup>& b);
};

}  // namespace letrova
