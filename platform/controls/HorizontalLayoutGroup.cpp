#include "platform/controls/HorizontalLayoutGroup.h"

#include <vector>

#include "platform/scene/Node.h"

namespace letrova {

void HorizontalLayoutGroup::applyLayout() {
  Node& self = node();
  struct Item {
    Node* node;
    Vec2 size;
  };
  std::vector<Item> items;
  for (Node* child : self.children()) {
    if (!child->activeSelf() || child->destroyRequested()) continue;
    items.push_back({child, child->size()});
  }

  Rect r = self.rect();
  const float innerHeight = r.height - paddingTop - paddingBottom;
  float total = 0.0f;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (controlChildHeight) items[i].size.y = innerHeight;
    total += items[i].size.x + (i > 0 ? spacing : 0.0f);
  }
  if (fitContentWidth) {
    self.setSize({paddingLeft + total + paddingRight, r.height});
    r = self.rect();
  }

  const float slack = r.width - paddingLeft - paddingRight - total;
  float left = paddingLeft + slack * VerticalLayoutGroup::horizontalShare(childAlignment);
  for (const Item& item : items) {
    Node& child = *item.node;
    const float top = paddingTop + (innerHeight - item.size.y) * VerticalLayoutGroup::verticalShare(childAlignment);
    const Vec2 pivot = child.pivot();
    child.setAnchorMin({0.0f, 1.0f});
    child.setAnchorMax({0.0f, 1.0f});
    child.setSizeDelta(item.size);
    child.setAnchoredPosition({left + item.size.x * pivot.x, -(top + item.size.y * (1.0f - pivot.y))});
    left += item.size.x + spacing;
  }
}

void HorizontalLayoutGroup::bind(ClassBuilder<HorizontalLayoutGroup>& b) {
  b.field("spacing", &HorizontalLayoutGroup::spacing);
  b.field("paddingLeft", &HorizontalLayoutGroup::paddingLeft);
  b.field("paddingRight", &HorizontalLayoutGroup::paddingRight);
  b.field("paddingTop", &HorizontalLayoutGroup::paddingTop);
  b.field("paddingBottom", &HorizontalLayoutGroup::paddingBottom);
  b.property("childAlignment", &HorizontalLayoutGroup::childAlignmentName,
             &HorizontalLayoutGroup::setChildAlignmentName);
  b.field("controlChildHeight", &HorizontalLayoutGroup::controlChildHeight);
  b.field("fitContentWidth", &HorizontalLayoutGroup::fitContentWidth);
  b.operation("applyLayout", &HorizontalLayoutGroup::applyLayout);
}

}  // namespace letrova
