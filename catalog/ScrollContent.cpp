/*
 * Measures the content node, then places its children at equal steps along one axis and leaves
 * their other coordinate as it was. The measurements stay in the fields for other code to read, so
 * they are current as of the last layOut.
 */
#include "catalog/ScrollContent.h"

#include "platform/scene/Node.h"

namespace letrova {

void ScrollContent::layOut() {
  Node& content = node();
  contentRect = content;
  // Emptied first so that a repeated layOut doesn't list children twice.
  rtChildren.clear();
  for (Node* child : content.children()) rtChildren.emplace_back(*child);

  const Vec2 size = content.size();
  width = size.x - 2.0f * horizontalMargin;
  height = size.y - 2.0f * verticalMargin;
  // Without children, childWidth, childHeight and horizontal keep their earlier values.
  if (rtChildren.empty()) return;
  // The first child's size sets the step for the whole line, which assumes children of equal size.
  const Vec2 first = rtChildren.front()->size();
  childWidth = first.x;
  childHeight = first.y;
  horizontal = !vertical;

  // Positions are of the child's centre from the content's centre: the children are centred on their anchors.
  for (std::size_t i = 0; i < rtChildren.size(); ++i) {
    Node& child = *rtChildren[i];
    child.setAnchorMin({0.5f, 0.5f});
    child.setAnchorMax({0.5f, 0.5f});
    child.setPivot({0.5f, 0.5f});
    const float step = static_cast<float>(i);
    const Vec2 at = child.anchoredPosition();
    if (horizontal) {
      // With content 1000 wide, margin 20, children 200 wide and spacing 10, width is 960: centres
      // fall at -380, -170, 40, and the first left edge at -480, 20 inside the content's edge.
      child.setAnchoredPosition({-width / 2.0f + childWidth / 2.0f + step * (childWidth + itemSpacing), at.y});
    } else {
      child.setAnchoredPosition({at.x, -height / 2.0f + childHeight / 2.0f + step * (childHeight + itemSpacing)});
    }
  }
}

void ScrollContent::bind(ClassBuilder<ScrollContent>& b) {
  b.field("itemSpacing", &ScrollContent::itemSpacing)
      .field("horizontalMargin", &ScrollContent::horizontalMargin)
      .field("verticalMargin", &ScrollContent::verticalMargin)
      .field("vertical", &ScrollContent::vertical)
      .field("contentRect", &ScrollContent::contentRect)
      .field("rtChildren", &ScrollContent::rtChildren)
      .field("width", &ScrollContent::width)
      .field("height", &ScrollContent::height)
      .field("childWidth", &ScrollContent::childWidth)
      .field("childHeight", &ScrollContent::childHeight)
      .field("horizontal", &ScrollContent::horizontal);
  b.operation("layOut", &ScrollContent::layOut);
}

}  // namespace letrova
