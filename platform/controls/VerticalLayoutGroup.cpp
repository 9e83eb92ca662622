#include "platform/controls/VerticalLayoutGroup.h"

#include <array>
#include <string_view>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/SceneError.h"

namespace letrova {

namespace {

constexpr std::array<std::string_view, 9> kAlignmentNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                             "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                             "LowerLeft",  "LowerCenter",  "LowerRight"};

}  // namespace

float VerticalLayoutGroup::verticalShare(Alignment a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }
float VerticalLayoutGroup::horizontalShare(Alignment a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }

std::string VerticalLayoutGroup::alignmentName(Alignment alignment) {
  return std::string(kAlignmentNames[static_cast<std::size_t>(alignment)]);
}

VerticalLayoutGroup::Alignment VerticalLayoutGroup::alignmentFromName(const std::string& name) {
  for (std::size_t i = 0; i < kAlignmentNames.size(); ++i) {
    if (kAlignmentNames[i] == name) return static_cast<Alignment>(i);
  }
  throw SceneError("unknown child alignment '" + name + "' (expected UpperLeft ... LowerRight)");
}

std::string VerticalLayoutGroup::childAlignmentName() const { return alignmentName(childAlignment); }

void VerticalLayoutGroup::setChildAlignmentName(std::string name) { childAlignment = alignmentFromName(name); }

void VerticalLayoutGroup::applyLayout() {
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
  const float innerWidth = r.width - paddingLeft - paddingRight;
  float total = 0.0f;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (controlChildWidth) items[i].size.x = innerWidth;
    total += items[i].size.y + (i > 0 ? spacing : 0.0f);
  }
  if (fitContentHeight) {
    self.setSize({r.width, paddingTop + total + paddingBottom});
    r = self.rect();
  }

  const float slack = r.height - paddingTop - paddingBottom - total;
  float top = paddingTop + slack * verticalShare(childAlignment);
  for (const Item& item : items) {
    Node& child = *item.node;
    const float left = paddingLeft + (innerWidth - item.size.x) * horizontalShare(childAlignment);
    const Vec2 pivot = child.pivot();
    child.setAnchorMin({0.0f, 1.0f});
    child.setAnchorMax({0.0f, 1.0f});
    child.setSizeDelta(item.size);
    child.setAnchoredPosition({left + item.size.x * pivot.x, -(top + item.size.y * (1.0f - pivot.y))});
    top += item.size.y + spacing;
  }
}

void VerticalLayoutGroup::bind(ClassBuilder<VerticalLayoutGroup>& b) {
  b.field("spacing", &VerticalLayoutGroup::spacing);
  b.field("paddingLeft", &VerticalLayoutGroup::paddingLeft);
  b.field("paddingRight", &VerticalLayoutGroup::paddingRight);
  b.field("paddingTop", &VerticalLayoutGroup::paddingTop);
  b.field("paddingBottom", &VerticalLayoutGroup::paddingBottom);
  b.property("childAlignment", &VerticalLayoutGroup::childAlignmentName, &VerticalLayoutGroup::setChildAlignmentName);
  b.field("controlChildWidth", &VerticalLayoutGroup::controlChildWidth);
  b.field("fitContentHeight", &VerticalLayoutGroup::fitContentHeight);
  b.operation("applyLayout", &VerticalLayoutGroup::applyLayout);
}

}  // namespace letrova
