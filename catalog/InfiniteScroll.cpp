/*
 * Keeps a line of children endless by moving one child at a time from the end it has passed to the
 * other end. Drag and wheel events only record the direction; the recycling runs when the view
 * scrolls or a drag ends, and relies on that direction to pick which end to test. It also relies
 * on sibling order matching position along the axis, and keeps it so.
 */
#include "catalog/InfiniteScroll.h"

#include "catalog/ScrollContent.h"
#include "platform/controls/ScrollView.h"
#include "platform/scene/Node.h"

namespace letrova {

void InfiniteScroll::beforeFirstFrame() {
  if (!scrollView) scrollView = node().getComponent<ScrollView>();
  ScrollView* view = scrollView.get();
  ScrollContent* content = scrollContent.get();
  if (!view || !content) return;
  view->vertical = content->vertical;
  view->horizontal = !content->vertical;
  // The line has no end to stop at, so the view must not hold the content within bounds.
  view->movementType = ScrollView::MovementType::Unrestricted;
}

bool InfiniteScroll::isVertical() const {
  const ScrollContent* content = scrollContent.get();
  return content && content->vertical;
}

void InfiniteScroll::OnBeginDrag(const PointerEvent& event) { lastDragPosition = event.position; }

void InfiniteScroll::OnDrag(const PointerEvent& event) {
  positiveDrag = isVertical() ? event.position.y > lastDragPosition.y : event.position.x > lastDragPosition.x;
  lastDragPosition = event.position;
}

void InfiniteScroll::OnEndDrag(const PointerEvent&) { recycle(); }

void InfiniteScroll::OnScroll(const PointerEvent& event) {
  // Across a horizontal line the sign is turned round: a delta of -1 counts as movement towards
  // larger x.
  positiveDrag = isVertical() ? event.scrollDelta.y > 0.0f : event.scrollDelta.y < 0.0f;
}

void InfiniteScroll::OnViewScroll() { recycle(); }

void InfiniteScroll::recycle() {
  ScrollContent* line = scrollContent.get();
  if (!line) return;
  Node& content = line->node();
  const std::vector<Node*> children = content.children();
  // With one child both ends would be the same node, placed relative to itself.
  if (children.size() < 2) return;

  const bool vertical = line->vertical;
  const float along = vertical ? line->childHeight : line->childWidth;
  const float extent = vertical ? line->height : line->width;
  const float threshold = outOfBoundsThreshold;
  Node& view = node();
  const auto axis = [vertical](Vec2 v) { return vertical ? v.y : v.x; };
  const auto centreInView = [&view](const Node& child) { return view.worldToLocal(child.worldPosition()); };
  const float middle = axis(view.rect().center());

  Node& candidate = positiveDrag ? *children.back() : *children.front();
  Node& otherEnd = positiveDrag ? *children.front() : *children.back();
  const auto at = centreInView(candidate);
  if (!at) return;
  // The near edge must be out, not just the centre: with child 100, extent 400, threshold 20 and
  // middle 0, the last child passes once its centre is beyond 270.
  const bool passed = positiveDrag ? axis(*at) - along / 2.0f > middle + extent / 2.0f + threshold
                                   : axis(*at) + along / 2.0f < middle - extent / 2.0f - threshold;
  if (!passed) return;

  // Move by the offset between the two ends in the content's own space, so that rotation or scale above does not
  // matter, and keep the other coordinate of the other end.
  const float step = along + line->itemSpacing;
  Vec2 target = otherEnd.anchoredPosition();
  if (vertical) {
    // With child 100 and spacing 10 the step is 110: if the first child is at -220, the last one
    // goes to -330.
    target.y += positiveDrag ? -step : step;
  } else {
    target.x += positiveDrag ? -step : step;
  }
  candidate.setAnchoredPosition(target);
  // The order must follow the move, as the next call takes its two ends from it.
  if (positiveDrag) {
    candidate.setAsFirstSibling();
  } else {
    candidate.setAsLastSibling();
  }
}

void InfiniteScroll::bind(ClassBuilder<InfiniteScroll>& b) {
  b.field("scrollContent", &InfiniteScroll::scrollContent)
      .field("outOfBoundsThreshold", &InfiniteScroll::outOfBoundsThreshold)
      .field("scrollView", &InfiniteScroll::scrollView)
      .field("lastDragPosition", &InfiniteScroll::lastDragPosition)
      .field("positiveDrag", &InfiniteScroll::positiveDrag);
  b.operation("OnViewScroll", &InfiniteScroll::OnViewScroll);
}

}  // namespace letrova
