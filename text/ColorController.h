#pragma once

// Sits on an opacity slider: each time the slider is shown it moves to the opacity of what it controls, the
// selected text layer's opacity view (element 1 of its text views) or its drop shadow, or an image view.

#include "platform/controls/Slider.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/views/ImageView.h"
#include "platform/views/TextView.h"

namespace letrova {

class ColorController : public Component {
 public:
  // Read outside watermarkScene mode.
  Ref<ImageView> targetImg;
  // Read in watermarkScene mode; taken from the selected text layer each time the slider is shown.
  Ref<TextView> targetTxt;
  // The slider that shows the opacity.
  Ref<Slider> colorSlider;
  // Read the selected text layer rather than targetImg.
  bool watermarkScene = false;
  // Show the drop shadow's opacity rather than the text's.
  bool isShadow = false;

  static void bind(ClassBuilder<ColorController>& b);

 protected:
  void onShown() override;
};

}  // namespace letrova
