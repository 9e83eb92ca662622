#pragma once

// On a control of the shadow panel: a press records the control's tag as the editor's clicked button, so that the
// colour pickers recolour the shadows ("ShadowPicker", "TextShadow") rather than the text.

#include <string>

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/PointerHandlers.h"

namespace letrova {

class ShadowToggleClick : public Component, public PointerDownHandler {
 public:
  // The tag to record (screen description).
  std::string stringName;

  static void bind(ClassBuilder<ShadowToggleClick>& b);

 protected:
  void onPointerDown(const PointerEvent& event) override;
};

}  // namespace letrova
