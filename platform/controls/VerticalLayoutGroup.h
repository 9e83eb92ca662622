#pragma once

// Stacks the active children of its node from top to bottom, spacing apart, inside the padding, in child order.
// Each child is anchored to the top-left corner of this node and keeps its own size (its width is set to the
// inner width with controlChildWidth). childAlignment places the block of children when it is shorter than the
// inner height, and each child across the inner width. With fitContentHeight the node's own height becomes what
// the children need. Negative spacing overlaps the children (the 3D shadow stack of text layers uses that).
//
// The arrangement runs in the frame's layout pass, so a child added, removed, shown or resized in a frame is in
// place before that frame draws.

#include <string>

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"

namespace letrova {

class VerticalLayoutGroup : public Component {
 public:
  // Where the children sit when they leave room: a vertical and a horizontal part.
  enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
  };

  // The gap between one child's bottom and the next child's top (canvas units; may be negative).
  float spacing = 0.0f;
  float paddingLeft = 0.0f;
  float paddingRight = 0.0f;
  float paddingTop = 0.0f;
  float paddingBottom = 0.0f;
  Alignment childAlignment = Alignment::UpperLeft;
  // Gives every child the inner width.
  bool controlChildWidth = false;
  // Sets this node's height to the padding plus the stacked children.
  bool fitContentHeight = false;

  // An alignment's name ("UpperLeft" ... "LowerRight"), as the screen description writes it.
  static std::string alignmentName(Alignment alignment);
  // The alignment of a name; throws SceneError naming the value for an unknown name.
  static Alignment alignmentFromName(const std::string& name);
  // The share of the free room left above (vertical) or to the left (horizontal) of the children.
  static float verticalShare(Alignment alignment);
  static float horizontalShare(Alignment alignment);

  // The alignment by name.
  std::string childAlignmentName() const;
  // Throws SceneError naming the value for an unknown name.
  void setChildAlignmentName(std::string name);

  // Places the children now (the layout pass calls this every frame).
  void applyLayout();

  static void bind(ClassBuilder<VerticalLayoutGroup>& b);
};

}  // namespace letrova
