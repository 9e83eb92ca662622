#pragma once

// Rows (the children of the content node) that the user drags to a new place. While a row is dragged it floats
// under dragLayer following the pointer along the list, and an empty row of the same size marks where it will
// land, so a layout group on the content opens a gap there. On release the row is put back into the content at
// that place and the drop is reported: the row node and its new zero-based position among the rows.

#include "platform/geometry/Geometry.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/PointerHandlers.h"
#include "platform/scene/Ref.h"

namespace letrova {

// What a drop reports.
struct ListDrop {
  // The row that was dragged.
  NodeRef DroppedObject;
  // Its position among the rows before the drag.
  int FromIndex = 0;
  // Its position among the rows after the drop.
  int ToIndex = 0;
};

class ReorderableList : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
 public:
  // The node whose children are the rows; none means this node.
  NodeRef content;
  // Where a dragged row floats; none means the content's parent.
  NodeRef dragLayer;
  // Rows run left to right when set, top to bottom when clear.
  bool horizontal = false;
  // Drags are ignored while this is false.
  bool isDraggable = true;
  // Fired after every drop: the bound calls with the new position (an int), then the code handlers with the drop.
  Event<const ListDrop&> onElementDropped;

  // The row being dragged, or none.
  NodeRef draggedRow() const { return m_row; }

  static void bind(ClassBuilder<ReorderableList>& b);

 protected:
  void onHidden() override;
  void onBeginDrag(const PointerEvent& event) override;
  void onDrag(const PointerEvent& event) override;
  void onEndDrag(const PointerEvent& event) override;

 private:
  Node& contentNode() const;
  // The position among the other rows where the dragged row's centre now falls.
  int dropIndex() const;
  // Puts the row back into the content where the placeholder is and removes the placeholder; returns the index.
  int putBack();

  NodeRef m_row;
  NodeRef m_placeholder;
  int m_fromIndex = 0;
  // The row's pivot minus the pointer, in world space, at the start of the drag.
  Vec2 m_grab;
  // The row's layout in the content, restored on the drop.
  Vec2 m_anchorMin, m_anchorMax, m_anchoredPosition, m_sizeDelta, m_pivot;
};

}  // namespace letrova
