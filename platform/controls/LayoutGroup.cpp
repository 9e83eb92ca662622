/*
 * Arranges a node's active children in one line, with the same code for rows and columns:
 * accessors and paddings are picked once by axis, and the rest works along and across the line. It
 * collects the child sizes, optionally stretches the children across and fits the node to them,
 * then divides the remaining room by the alignment and writes each child's anchors, size and
 * position.
 */
#include "platform/controls/LayoutGroup.h"

#include <optional>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/SceneError.h"
#include "platform/views/TextView.h"

namespace letrova {

namespace {

// The alignments run from the upper left to the lower right, three to a row.
static_assert(static_cast<int>(LayoutGroup::Alignment::UpperLeft) == 0 &&
              static_cast<int>(LayoutGroup::Alignment::MiddleLeft) == 3 &&
              static_cast<int>(LayoutGroup::Alignment::LowerRight) == 8);

// The share of the free room left above the children (vertical) or to their left (horizontal).
float verticalShare(LayoutGroup::Alignment a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }
// The remainder is the column of the alignment grid, 0, 1 or 2, and gives 0, 0.5 or 1. Value 5 is
// column 2, so all the free room goes to the left, while its row 1 gives 0.5 above.
float horizontalShare(LayoutGroup::Alignment a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }

}  // namespace

std::string LayoutGroup::childAlignmentName() const { return std::string(TextView::alignmentNameOf(childAlignment)); }

void LayoutGroup::setChildAlignmentName(std::string name) {
  const std::optional<Alignment> alignment = TextView::alignmentFromName(name);
  // Thrown before the assignment, so an unknown name leaves the current alignment in place.
  if (!alignment) throw SceneError("unknown child alignment '" + name + "' (expected UpperLeft ... LowerRight)");
  childAlignment = *alignment;
}

void LayoutGroup::arrange(Axis axis, bool controlChildAcross, bool fitContent) {
  // Sizes, paddings and shares of the free room along the line and across it; positions are measured from the
  // node's top-left corner, rightwards and downwards.
  const bool vertical = axis == Axis::Vertical;
  const auto along = [vertical](Vec2& v) -> float& { return vertical ? v.y : v.x; };
  const auto across = [vertical](Vec2& v) -> float& { return vertical ? v.x : v.y; };
  const float beforeAlong = vertical ? paddingTop : paddingLeft;
  const float afterAlong = vertical ? paddingBottom : paddingRight;
  const float beforeAcross = vertical ? paddingLeft : paddingTop;
  const float afterAcross = vertical ? paddingRight : paddingBottom;
  const float shareAlong = vertical ? verticalShare(childAlignment) : horizontalShare(childAlignment);
  const float shareAcross = vertical ? horizontalShare(childAlignment) : verticalShare(childAlignment);

  Node& self = node();
  struct Item {
    Node* node;
    Vec2 size;
  };
  std::vector<Item> items;
  for (Node* child : self.children()) {
    if (!child->activeSelf() || child->destroyRequested()) continue;
    // Sizes are read before the node or an anchor changes, since a child stretched to this node
    // could change size with either.
    items.push_back({child, child->size()});
  }

  Vec2 extent = self.rect().size();
  const float innerAcross = across(extent) - beforeAcross - afterAcross;
  float total = 0.0f;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (controlChildAcross) across(items[i].size) = innerAcross;
    total += along(items[i].size) + (i > 0 ? spacing : 0.0f);
  }
  if (fitContent) {
    Vec2 fitted = extent;
    along(fitted) = beforeAlong + total + afterAlong;
    self.setSize(fitted);
    extent = self.rect().size();
  }

  // For a width of 300, paddings of 10, spacing 5 and children 50 and 60 wide, total is 115 and
  // slack 165; a centred row starts at 10 + 82.5 = 92.5 and its second child at 147.5. Slack is
  // negative when the children overflow, and a centred line then sticks out equally beyond both
  // paddings.
  const float slack = along(extent) - beforeAlong - afterAlong - total;
  float position = beforeAlong + slack * shareAlong;
  for (Item item : items) {
    Node& child = *item.node;
    const float offset = beforeAcross + (innerAcross - across(item.size)) * shareAcross;
    const float left = vertical ? offset : position;
    const float top = vertical ? position : offset;
    const Vec2 pivot = child.pivot();
    child.setAnchorMin({0.0f, 1.0f});
    child.setAnchorMax({0.0f, 1.0f});
    child.setSizeDelta(item.size);
    // The anchor is the top-left corner and y grows upwards, so the distance down is negated: top
    // 10, height 40 and pivot 0.5 give -30.
    child.setAnchoredPosition({left + item.size.x * pivot.x, -(top + item.size.y * (1.0f - pivot.y))});
    position += along(item.size) + spacing;
  }
}

void LayoutGroup::bind(ClassBuilder<LayoutGroup>& b) {
  b.field("spacing", &LayoutGroup::spacing);
  b.field("paddingLeft", &LayoutGroup::paddingLeft);
  b.field("paddingRight", &LayoutGroup::paddingRight);
  b.field("paddingTop", &LayoutGroup::paddingTop);
  b.field("paddingBottom", &LayoutGroup::paddingBottom);
  b.property("childAlignment", &LayoutGroup::childAlignmentName, &LayoutGroup::setChildAlignmentName);
  b.operation("applyLayout", &LayoutGroup::applyLayout);
}

}  // namespace letrova
