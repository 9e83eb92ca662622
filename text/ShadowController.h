#pragma once

// The shadow panels' controller. A text layer has two shadow modes:
// - 3D shadow: the layer's stacked shadow copies show behind the text (their shadow masks' alpha is the shadow
//   opacity, 0 hiding them) spaced by the text stack's spacing (the gap); the drop-shadow effects are off. The
//   whole text stack can be tilted about x and y and faded by the soft mask on its node.
// - drop shadow: the shadow copies are hidden and every text view's drop-shadow effect is on, offset by the X and
//   Y sliders or the step buttons; the neon slider zeroes both offsets (and, bound in the screen description,
//   blurs the shadows into a glow).
// The first shadow mask's alpha tells the mode: not 0 is 3D.
//
// Sliders and their handlers (each touches the selected layer only when there is one):
//   shadowOpacitySlider  every shadow mask's alpha          shadowGapSlider   the text stack's spacing
//   XShadowControl       neon := 0, then every x offset      YShadowControl    neon := 0, then every y offset
//   NeonShadowControl    both offsets := 0 (the X and Y      dOpacityControl   the text stack's soft mask alpha
//                        sliders too, without their handlers)
//   XRotationControl     the stack's rotation about x        YRotationControl  the stack's rotation about y
// A slider raises its handler only when its value changes, so a handler that sets another slider to the value it
// has raises nothing; an offset moved after the neon takes the glow back to 0.
//
// Each time the controller is shown, and whenever another layer becomes the selected one while it shows, it takes
// the editor's selection, collects the drop-shadow effects of the selected views, and reads the layer back into
// the controls: shadow opacity, gap, tilt (see tiltOnSlider), block
// opacity, the drop shadow's X and Y offsets and neon glow (those three without raising their handlers), and the
// mode toggle with the matching group of controls.
// A controller may have only some of the sliders (the 3D tilt has a panel of its own); the absent ones are skipped.

#include <vector>

#include "canvas/objectEdit.h"
#include "platform/scene/Event.h"
#include "platform/controls/Slider.h"
#include "platform/controls/Toggle.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/views/DropShadowEffect.h"
#include "platform/views/SoftMask.h"
#include "platform/views/TextView.h"

namespace letrova {

class ShadowController : public Component {
 public:
  // The first controller created in scene, for as long as it lives.
  static ShadowController* _instance(const Scene& scene);

  // ---- The selection, copied from the editor when shown ----

  std::vector<Ref<TextView>> selectedText;
  std::vector<Ref<SoftMask>> dummyShadowText;  // the selected layer's shadow masks
  Ref<objectEdit> selectedObjectEdit;
  // The drop-shadow effects of the views of selectedText that have one, in list order.
  std::vector<Ref<DropShadowEffect>> shadow;

  // ---- Controls (screen description) ----

  NodeRef reflectionShadowControl;   // the 3D shadow controls
  NodeRef shadowContrlObject;        // the drop-shadow controls
  Ref<Toggle> shadowControllToggle;  // the mode: on is 3D
  Ref<Slider> shadowGapSlider;
  Ref<Slider> shadowOpacitySlider;
  Ref<Slider> XShadowControl;
  Ref<Slider> YShadowControl;
  Ref<Slider> NeonShadowControl;
  Ref<Slider> XRotationControl;
  Ref<Slider> YRotationControl;
  Ref<Slider> dOpacityControl;
  // The last offset a step button computed.
  float newVal = 0.0f;

  // The tilt sliders run from -180 to 180 with flat in the middle; the stack holds the tilt normalised into -360
  // exclusive .. 0 inclusive (a slider at 30 holds -330, at -30 holds -30). The slider's place for a held tilt, and
  // the tilt held for a slider's place.
  static float tiltOnSlider(float held);
  static float heldTilt(float shown);

  // ---- Slider handlers (each reads its own slider) ----

  void shadowGapSliderValueChnage();
  void XRotationControlSliderValueChnage();
  void YRotationControlSliderValueChnage();
  void dOpacityControlSliderValueChnage();
  void shadowOpacitySliderValueChange();
  void XshadowSliderValueChnage();
  void YshadowGapSliderValueChnage();
  void neonShadowSliderValueChnage();

  // Switches the mode, from the toggle's state before it changes: on (3D) goes to drop shadow (shadow masks 0,
  // effects on, drop-shadow controls shown), off goes to 3D (masks 1, effects off, 3D controls shown); both
  // offsets go to 0 through their sliders.
  void toggleBtnClick();
  // Step buttons: every drop shadow 0.1 to the right (val > 0) or left, up (val > 0) or down; the sliders stay.
  void shadowHorizontalDirection(int val);
  void shadowVerticalDirection(int val);

  // ---- Bound by the screen description beside the handlers ----

  // Goes to 3D (true) or drop-shadow mode (false) unless the layer is in it already, and sets the toggle to match:
  // the mode buttons of the panel.
  void setShadowMode(bool threeD);
  // Every drop shadow's blur: the neon glow (the neon slider's value).
  void setNeonGlow(float radius);
  // Every drop shadow's alpha, colour kept (the drop-shadow opacity slider).
  void setShadowAlpha(float alpha);
  // Every drop shadow's red, green and blue, alpha kept, as the editor's shadow picker does; the picker shows the
  // colour too (the panel's colour buttons: a colour the picker holds already would raise nothing there).
  void setShadowColor(Color color);

  // Takes the editor's selection and reads it back into the controls (what showing the controller does).
  void readBack();

  static void bind(ClassBuilder<ShadowController>& b);

 protected:
  void onCreated() override;
  void onShown() override;
  void beforeFirstFrame() override;
  void onFrame() override;
  void onDestroyed() override;

 private:
  struct Subscription {
    Ref<Slider> slider;
    EventConnection connection = 0;
  };
  // The effects that still exist.
  std::vector<DropShadowEffect*> effects() const;
  // The selected layer's text stack, or nullptr.
  VerticalLayoutGroup* stack() const;
  void subscribe(const Ref<Slider>& slider, void (ShadowController::*handler)());
  // The drop shadows an edit changes, switched on in the drop-shadow mode: a template opens with its shadows off
  // when it has none, and a shadow the user edits must show.
  std::vector<DropShadowEffect*> editedEffects() const;
  void showMode(bool threeD);

  std::vector<Subscription> m_subscriptions;
  // The layer read back last, to notice a new selection while shown.
  Ref<objectEdit> m_readFor;
};

}  // namespace letrova
