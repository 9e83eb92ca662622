/*
 * Runs a handle's drag: the start sets the shared flag, movements reach dragHandle only while it
 * is set, and the end clears it.
 */
#include "gestures/HandleDrag.h"

#include "platform/scene/Node.h"

namespace letrova {

void HandleDrag::onBeginDrag(const PointerEvent& event) {
  flag() = true;
  m_dragging = true;
  beginHandleDrag(event);
}

void HandleDrag::onDrag(const PointerEvent& event) {
  if (!flag()) return;
  if (Node* layer = target.get()) dragHandle(*layer, event);
}

void HandleDrag::onEndDrag(const PointerEvent& /*event*/) {
  flag() = false;
  m_dragging = false;
}

void HandleDrag::onHidden() {
  // The flag is shared across the scene, so a handle hidden while idle must leave it alone:
  // another may be dragging.
  if (m_dragging) flag() = false;
  m_dragging = false;
}

void HandleDrag::bind(ClassBuilder<HandleDrag>& b) { b.field("target", &HandleDrag::target); }

}  // namespace letrova
