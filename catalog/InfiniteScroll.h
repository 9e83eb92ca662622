#pragma once
// Makes the line of a ScrollContent endless: on the scroll view's node, it watches which way the list was last
// moved and, whenever the list moves or a drag ends, takes the child that has gone past the far edge (by more than
// outOfBoundsThreshold) and puts it in front of the child at the other end, so the same few children pass by
// again and again. Moved right (or up), the last child comes round to the front as the first sibling; moved left
// (or down), the first comes round to the back as the last.
//
// Positions are compared in the scroll view node's own space, and a child that comes round is placed one child
// and one itemSpacing from the child at the other end, so the line keeps even gaps.

#include "platform/geometry/Geometry.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/PointerHandlers.h"
#include "platform/scene/Ref.h"

namespace letrova {

class ScrollContent;
class ScrollView;

class InfiniteScroll : public Component,
                       public BeginDragHandler,
                       public DragHandler,
                       public EndDragHandler,
                       public ScrollHandler {
 public:
  // ---- Set by the screen description ----

  Ref<ScrollContent> scrollContent;
  float outOfBoundsThreshold = 0.0f;

  // ---- State ----

  Ref<ScrollView> scrollView;  // the scroll view of this node, taken before the first frame
  Vec2 lastDragPosition;       // the pointer at the last drag event, screen pixels
  bool positiveDrag = false;   // the last movement went towards larger coordinates

  void OnBeginDrag(const PointerEvent& event);
  void OnDrag(const PointerEvent& event);
  void OnEndDrag(const PointerEvent& event);
  void OnScroll(const PointerEvent& event);
  // The recycling step; bound to the scroll view's value change by the screen description.
  void OnViewScroll();

  static void bind(ClassBuilder<InfiniteScroll>& b);

 protected:
  void beforeFirstFrame() override;
  void onBeginDrag(const PointerEvent& event) override { OnBeginDrag(event); }
  void onDrag(const PointerEvent& event) override { OnDrag(event); }
  void onEndDrag(const PointerEvent& event) override { OnEndDrag(event); }
  void onScroll(const PointerEvent& event) override { OnScroll(event); }

 private:
  bool isVertical() const;
  // Moves the child that has passed the threshold, if any, to the other end.
  void recycle();
};

}  // namespace letrova
