#pragma once

// The style panel's outline and arc controls, on the selected text layer:
// - the outline: width and colour on every text view that shows the layer's string (selectedText; the mask copies
//   keep the bare glyph shape, so a pattern fills the letters and not their outline);
// - the arc: the angle of the ArcText effect on every text view of the layer, visible views and mask copies, so
//   shadows and pattern bend with the text. A slider bound to setArcAngle redraws the text as it moves.
// Each time the panel is shown, and whenever another layer becomes the selected one while it shows, the sliders
// move to the selected layer's values (those of its reference view, element 0). The Bold, Italic, Caps and
// Underline buttons show in every frame whether the reference view has that style: onColor when it has, offColor
// when not.

#include "platform/controls/Slider.h"
#include "platform/geometry/Color.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/views/Graphic.h"

namespace letrova {

class objectEdit;

class StylePanelController : public Component {
 public:
  Ref<Slider> outlineWidthSlider;
  Ref<Slider> arcAngleSlider;
  // The letter style buttons' backgrounds.
  Ref<Graphic> boldButton;
  Ref<Graphic> italicButton;
  Ref<Graphic> capsButton;
  Ref<Graphic> underlineButton;
  Color onColor{0.31f, 0.55f, 1.0f, 1.0f};
  Color offColor{0.106f, 0.11f, 0.137f, 1.0f};

  // Outline width in canvas units (0: none) on the selected layer's visible views.
  void setOutlineWidth(float width);
  // Outline colour on them.
  void setOutlineColor(Color color);
  // Arc angle in degrees (0: straight) on every text view of the selected layer that has an ArcText.
  void setArcAngle(float degrees);
  // Moves the sliders to the selected layer's values.
  void readBack();
  // The letter style buttons on or off as the selected layer's reference view has the style.
  void showLetterStyles();

  static void bind(ClassBuilder<StylePanelController>& b);

 protected:
  void onShown() override { readBack(); }
  void onFrame() override;

 private:
  Ref<objectEdit> m_readFor;
};

}  // namespace letrova
