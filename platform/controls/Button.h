#pragma once

// A tap target: a click (press and release without a drag) on the button or its subtree raises onClick. The
// button does not draw; the views on its node show it.

#include "platform/scene/PointerHandlers.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"

namespace letrova {

class Button : public Component, public ClickHandler {
 public:
  // Clicks are ignored while this is false.
  bool interactable = true;
  // Fired on every click: the bound calls, then the code handlers.
  Event<> onClick;

  // Raises the click as a tap would; nothing happens while the button is not interactable or not shown.
  void click();

  static void bind(ClassBuilder<Button>& b);

 protected:
  void onPointerClick(const PointerEvent& pointer) override;
};

}  // namespace letrova
