#pragma once

// What VerticalLayoutGroup and HorizontalLayoutGroup share: their common fields and the one arrangement behind
// both, the active children of the node one after the other along an axis, spacing apart, inside the padding, in
// child order, each anchored to the node's top-left corner with its own size. childAlignment places the line of
// children when it leaves room along the axis, and each child across it. Not a component of its own.

#include <string>

#include "platform/gfx/TextLayout.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"

namespace letrova {

class LayoutGroup : public Component {
 public:
  // Where the children sit when they leave room: a vertical and a horizontal part. The alignment of a text
  // view's lines, by the same names.
  using Alignment = gfx::TextAlignment;

  // The gap between one child's end and the next child's start along the line (canvas units; may be negative).
  float spacing = 0.0f;
  float paddingLeft = 0.0f;
  float paddingRight = 0.0f;
  float paddingTop = 0.0f;
  float paddingBottom = 0.0f;
  Alignment childAlignment = Alignment::UpperLeft;

  // The alignment by name ("UpperLeft" ... "LowerRight"), as the screen description writes it.
  std::string childAlignmentName() const;
  // Throws SceneError naming the value for an unknown name.
  void setChildAlignmentName(std::string name);

  // Places the children now (the layout pass calls this every frame).
  virtual void applyLayout() = 0;

  // Registers the shared fields and applyLayout; each group's bind starts with b.inherit<LayoutGroup>().
  static void bind(ClassBuilder<LayoutGroup>& b);

 protected:
  enum class Axis { Horizontal, Vertical };
  // Lines the children up along axis; controlChildAcross gives each the inner size across it, fitContent sets the
  // node's own size along it to the padding plus the children.
  void arrange(Axis axis, bool controlChildAcross, bool fitContent);
};

}  // namespace letrova
