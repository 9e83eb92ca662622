#pragma once
// Lays the children of a scroll view's content node out in a line, once, before its first frame: side by side
// from the left (horizontal) or one above the other from the bottom (vertical), each child's size plus itemSpacing
// apart, starting at the margin. InfiniteScroll on the scroll view then keeps the line endless.

#include <vector>

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace letrova {

class ScrollContent : public Component {
 public:
  // ---- Set by the screen description ----

  float itemSpacing = 0.0f;
  float horizontalMargin = 0.0f;
  float verticalMargin = 0.0f;
  bool vertical = false;  // the orientation; horizontal is its negation

  // ---- Measured before the first frame ----

  NodeRef contentRect;              // the content node (this node)
  std::vector<NodeRef> rtChildren;  // its children, in child order
  float width = 0.0f;               // the content's width less both horizontal margins
  float height = 0.0f;              // the content's height less both vertical margins
  float childWidth = 0.0f;          // the first child's width
  float childHeight = 0.0f;         // the first child's height
  bool horizontal = true;

  float ItemSpacing() const { return itemSpacing; }
  float HorizontalMargin() const { return horizontalMargin; }
  float VerticalMargin() const { return verticalMargin; }
  bool Horizontal() const { return horizontal; }
  bool Vertical() const { return vertical; }
  float Width() const { return width; }
  float Height() const { return height; }
  float ChildWidth() const { return childWidth; }
  float ChildHeight() const { return childHeight; }

  // Measures the content and places the children (beforeFirstFrame does this; callable again after the children
  // changed).
  void layOut();

  static void bind(ClassBuilder<ScrollContent>& b);

 protected:
  void beforeFirstFrame() override { layOut(); }
};

}  // namespace letrova
