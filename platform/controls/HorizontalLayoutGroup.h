#pragma once

// Lines up the active children of its node from left to right, spacing apart, inside the padding, in child order:
// the horizontal twin of VerticalLayoutGroup. Each child is anchored to the top-left corner of this node and keeps
// its own size (its height is set to the inner height with controlChildHeight). childAlignment places the row of
// children when it is narrower than the inner width, and each child across the inner height. With fitContentWidth
// the node's own width becomes what the children need (a scroll view's content grows with its items).
//
// The arrangement runs in the frame's layout pass, so a child added, removed, shown or resized in a frame is in
// place before that frame draws.

#include <string>

#include "platform/controls/VerticalLayoutGroup.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"

namespace letrova {

class HorizontalLayoutGroup : public Component {
 public:
  using Alignment = VerticalLayoutGroup::Alignment;

  // The gap between one child's right edge and the next child's left edge (canvas units; may be negative).
  float spacing = 0.0f;
  float paddingLeft = 0.0f;
  float paddingRight = 0.0f;
  float paddingTop = 0.0f;
  float paddingBottom = 0.0f;
  Alignment childAlignment = Alignment::UpperLeft;
  // Gives every child the inner height.
  bool controlChildHeight = false;
  // Sets this node's width to the padding plus the children side by side.
  bool fitContentWidth = false;

  std::string childAlignmentName() const { return VerticalLayoutGroup::alignmentName(childAlignment); }
  // Throws SceneError naming the value for an unknown name.
  void setChildAlignmentName(std::string name) { childAlignment = VerticalLayoutGroup::alignmentFromName(name); }

  // Places the children now (the layout pass calls this every frame).
  void applyLayout();

  static void bind(ClassBuilder<HorizontalLayoutGroup>& b);
};

}  // namespace letrova
