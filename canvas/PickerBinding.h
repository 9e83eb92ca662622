#pragma once

// What the selection logic needs of a text view's colour picker binding: bind it to the editor's colour pickers
// when its layer becomes selected, release them when the layer is deselected. The binding itself (text/) derives
// from this, so the editor controller finds it with getComponent<PickerBinding>() without depending upward.

#include "platform/scene/Component.h"

namespace letrova {

class PickerBinding : public Component {
 public:
  // Follows the editor's text and shadow colour pickers from now on.
  virtual void setPicker() = 0;
  // Stops following the editor's colour pickers (the picker references are cleared).
  virtual void setNullPicker() = 0;
};

}  // namespace letrova
