#pragma once

// Stacks the active children of its node from top to bottom, spacing apart, inside the padding, in child order.
// Each child is anchored to the top-left corner of this node and keeps its own size (its width is set to the
// inner width with controlChildWidth). childAlignment places the block of children when it is shorter than the
// inner height, and each child across the inner width. With fitContentHeight the node's own height becomes what
// the children need. Negative spacing overlaps the children (the 3D shadow stack of text layers uses that).
//
// The arrangement runs in the frame's layout pass, so a child added, removed, shown or resized in a frame is in
// place before that frame draws.

#include "platform/controls/LayoutGroup.h"
#include "platform/scene/ClassBuilder.h"

namespace letrova {

class VerticalLayoutGroup : public LayoutGroup {
 public:
  // Gives every child the inner width.
  bool controlChildWidth = false;
  // Sets this node's height to the padding plus the stacked children.
  bool fitContentHeight = false;

  void applyLayout() override { arrange(Axis::Vertical, controlChildWidth, fitContentHeight); }

  static void bind(ClassBuilder<VerticalLayoutGroup>& b);
};

}  // namespace letrova
