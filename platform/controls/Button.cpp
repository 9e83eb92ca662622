/*
 * Taps and calls from code both go through click(), so the same two checks guard onClick whichever
 * way it is reached.
 */
#include "platform/controls/Button.h"

namespace letrova {

void Button::click() {
  if (!interactable || !isShown()) return;
  onClick.fire();
}

void Button::onPointerClick(const PointerEvent&) { click(); }

void Button::bind(ClassBuilder<Button>& b) {
  b.field("interactable", &Button::interactable);
  b.field("onClick", &Button::onClick);
  b.operation("click", &Button::click);
}

}  // namespace letrova
