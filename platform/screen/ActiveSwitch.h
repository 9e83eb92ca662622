#pragma once

// Shows and hides its node from event bindings: the screen description's way to open and close a panel from a
// button without code ("/Panels/BGPopup:ActiveSwitch.setActive(true)").

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"

namespace letrova {

class ActiveSwitch : public Component {
 public:
  // Sets the active flag of this component's node.
  void setActive(bool active);
  // Flips the active flag of this component's node.
  void toggleActive();

  static void bind(ClassBuilder<ActiveSwitch>& b);
};

}  // namespace letrova
