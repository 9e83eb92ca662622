#pragma once

// Fires test_Event when its node is pressed (pointer down). Code may fire the same event to run the same actions
// as a press (press(), also an operation by name for folders below this one).

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/PointerHandlers.h"

namespace letrova {

class ButtonClick : public Component, public PointerDownHandler {
 public:
  // Created empty; the screen description adds its listeners.
  Event<> test_Event;

  // Fires test_Event, as a press does.
  void press();

  static void bind(ClassBuilder<ButtonClick>& b);

 protected:
  void onPointerDown(const PointerEvent& event) override;
};

}  // namespace letrova
