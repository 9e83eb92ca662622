#pragma once

// What the layer handles (RotateButton, ZoomButton) share: a target layer and a drag that holds one of DragNMove's
// flags for as long as it lasts, so that no layer moves with the same drag. A handle hidden in the middle of its
// drag gets no end of it, so hiding clears the flag too: it must not stay set for every layer. Each handle says
// what the drag does to its layer.

#include "gestures/DragNMove.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/PointerHandlers.h"
#include "platform/scene/Ref.h"

namespace letrova {

class Node;

class HandleDrag : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
 public:
  // The layer node.
  NodeRef target;

  // Registers "target"; a handle's bind starts with b.inherit<HandleDrag>().
  static void bind(ClassBuilder<HandleDrag>& b);

 protected:
  // flag is the DragNMove flag that the drag holds (in the scene's DragNMove::HandleFlags).
  explicit HandleDrag(bool DragNMove::HandleFlags::*flag) : m_flag(flag) {}

  // At the start of a drag, after the flag is set.
  virtual void beginHandleDrag(const PointerEvent& /*event*/) {}
  // Each drag event while the flag is set and the target is there.
  virtual void dragHandle(Node& layer, const PointerEvent& event) = 0;

 private:
  void onBeginDrag(const PointerEvent& event) final;
  void onDrag(const PointerEvent& event) final;
  void onEndDrag(const PointerEvent& event) final;
  void onHidden() final;

  bool& flag() const { return DragNMove::handleFlags(scene()).*m_flag; }

  bool DragNMove::HandleFlags::*m_flag;
  bool m_dragging = false;
};

}  // namespace letrova
