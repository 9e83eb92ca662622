#pragma once

// Lines up the active children of its node from left to right, spacing apart, inside the padding, in child order:
// the horizontal twin of VerticalLayoutGroup. Each child is anchored to the top-left corner of this node and keeps
// its own size (its height is set to the inner height with controlChildHeight). childAlignment places the row of
// children when it is narrower than the inner width, and each child across the inner height. With fitContentWidth
// the node's own width becomes what the children need (a scroll view's content grows with its items).
//
// The arrangement runs in the frame's layout pass, so a child added, removed, shown or resized in a frame is in
// place before that frame draws.

#include "platform/controls/LayoutGroup.h"
#include "platform/scene/ClassBuilder.h"

namespace letrova {

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  // Gives every child the inner height.
  bool controlChildHeight = false;
  // Sets this node's width to the padding plus the children side by side.
  bool fitContentWidth = false;

  void applyLayout() override { arrange(Axis::Horizontal, controlChildHeight, fitContentWidth); }

  static void bind(ClassBuilder<HorizontalLayoutGroup>& b);
};

}  // namespace letrova
