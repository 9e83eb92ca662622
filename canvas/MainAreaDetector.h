#pragma once

// Sits on the empty canvas area: a tap there deselects every layer, or, while data is being recorded, only closes
// the layer selection toggle.

#include "platform/controls/Toggle.h"
#include "platform/controls/ToggleGroup.h"  // Toggle.h uses ToggleGroup inline
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/PointerHandlers.h"
#include "platform/scene/Ref.h"

namespace letrova {

class MainAreaDetector : public Component, public ClickHandler {
 public:
  // Switched off by a tap while isRecordingData is set.
  Ref<Toggle> layerSelectionPopup;
  // While set, a tap keeps the selection and only closes layerSelectionPopup.
  bool isRecordingData = false;

  // The tap on the empty canvas (the event is not read).
  void OnPointerClick(const PointerEvent& event);

  static void bind(ClassBuilder<MainAreaDetector>& b);

 protected:
  void onPointerClick(const PointerEvent& event) override { OnPointerClick(event); }
};

}  // namespace letrova
