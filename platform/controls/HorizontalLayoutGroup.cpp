#include "platform/controls/HorizontalLayoutGroup.h"

#include <vector>

#include "platform/scene/Node.h"

namespace letrova {

void HorizontalLayoutGroup::applyLayout() {
  Node& self = node();
  std::vector<Node*> items;
  for (Node* child : self.children()) {
    if (child->activeSelf() && !child->destroyRequested()) items.push_back(child);
  }
  float total = 0.0f;
  for (std::size_t i = 0; i < items.size(); ++i) total += items[i]->size().x + (i > 0 ? spacing : 0.0f);
  if (fitContentWidth) self.setSize({paddingLeft + total + paddingRight, self.rect().height});

  float left = paddingLeft;
  for (Node* child : items) {
    const Vec2 size = child->size();
    const Vec2 pivot = child->pivot();
    child->setAnchorMin({0.0f, 0.5f});
    child->setAnchorMax({0.0f, 0.5f});
    child->setSizeDelta(size);
    child->setAnchoredPosition({left + size.x * pivot.x, size.y * (pivot.y - 0.5f)});
    left += size.x + spacing;
  }
}

void HorizontalLayoutGroup::bind(ClassBuilder<HorizontalLayoutGroup>& b) {
  b.field("spacing", &HorizontalLayoutGroup::spacing);
  b.field("paddingLeft", &HorizontalLayoutGroup::paddingLeft);
  b.field("paddingRight", &HorizontalLayoutGroup::paddingRight);
  b.field("fitContentWidth", &HorizontalLayoutGroup::fitContentWidth);
  b.operation("applyLayout", &HorizontalLayoutGroup::applyLayout);
}

}  // namespace letrova
