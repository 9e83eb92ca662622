#pragma once
// On the editing screen: a companion node that follows the editing screen's visibility (shown with it, hidden
// with it).

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace letrova {

class EditingScreenControl : public Component {
 public:
  NodeRef EditingScreenCanvas;  // set by the screen description

  static void bind(ClassBuilder<EditingScreenControl>& b);

 protected:
  void onShown() override;
  void onHidden() override;
};

}  // namespace letrova
