#pragma once

// Connects colour picker controls and an opacity slider to one view: a text view of a text layer (one binding on
// each), or an image view. The editor's selection binds the selected layer's views to the editor's text and
// shadow colour pickers (setPicker) and releases the others (setNullPicker). A picked colour changes only the
// red, green and blue of the target (or of its drop shadow), keeping alpha, gradient and colour tags.
//
// In editing-canvas mode (isWatermark) a picked colour applies only while the matching tool tag is the
// editor's clickedButton and the picker field is set, so released layers ignore the pickers and the opacity slider.
// Each handler keeps at most one subscription, to the picker its field names when SettingPicker runs: selecting a layer
// again does not subscribe it twice.

#include <string>

#include "canvas/PickerBinding.h"
#include "platform/controls/ColorPicker.h"
#include "platform/scene/Event.h"
#include "platform/controls/Slider.h"
#include "platform/geometry/Color.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Ref.h"
#include "platform/views/CanvasGroup.h"
#include "platform/views/ImageView.h"
#include "platform/views/TextView.h"

namespace letrova {

class ColorPickerBinding : public PickerBinding {
 public:
  // ---- Settings (screen description) ----

  // The target is pickerRenderer (an image view) rather than pickerTextRenderer.
  bool isImage = false;
  // Also follow the shadow colour pickers.
  bool isShadow = false;
  // Editing-canvas mode: colours apply only while the matching tool tag is active.
  bool isWatermark = false;
  Ref<ImageView> pickerRenderer;
  // The background image view recoloured by "BGColor" (image targets only).
  Ref<ImageView> bgRenderer;
  Ref<TextView> pickerTextRenderer;
  // Its value is the target's alpha.
  Ref<Slider> opacitySlider;
  // The text colour popup; the text opacity follows the slider only while its alpha is exactly 1.
  Ref<CanvasGroup> editPopup;
  Ref<ColorPicker> picker;
  Ref<ColorPicker> picker1;
  Ref<ColorPicker> shadowPicker;
  Ref<ColorPicker> shadowPicker1;
  // "TextBG" takes the editor's text colour picker when shown, "ShadowPicker" its shadow picker; other tags
  // ("Font", "WatermarkText", "") take nothing.
  std::string tag;

  // ---- Operations ----

  // Subscribes the handlers to the pickers and the slider that are set (once each; a changed picker moves the
  // subscription). Also runs before the first frame.
  void SettingPicker();
  // Takes the editor's text and shadow colour pickers (each when the editor has it), then SettingPicker().
  void setPicker() override;
  // Clears the four picker references; the subscriptions stay and ignore the pickers in editing-canvas mode.
  void setNullPicker() override;
  // pickerRenderer's alpha := the slider's value.
  void ValueChangeCheck();
  // pickerTextRenderer's alpha := the slider's value, only while editPopup's alpha is exactly 1 (and, in
  // editing-canvas mode, while picker is set: only the selected layer follows the slider).
  void TextValueChangeCheck();

  static void bind(ClassBuilder<ColorPickerBinding>& b);

 protected:
  void onShown() override;
  void beforeFirstFrame() override { SettingPicker(); }
  void onDestroyed() override;

 private:
  // One handler's subscription: the control it listens to and the connection id.
  template <class Control>
  struct Subscription {
    Ref<Control> source;
    EventConnection connection = 0;
  };

  enum class Slot { Text, Text1, Shadow, Shadow1 };

  void subscribe(Slot slot, Ref<ColorPicker> source);
  void textColorPicked(const Color& picked, bool second);
  void shadowColorPicked(const Color& picked, bool second);
  Graphic* target() const;
  static void unsubscribe(Subscription<ColorPicker>& subscription);

  Subscription<ColorPicker> m_text;
  Subscription<ColorPicker> m_text1;
  Subscription<ColorPicker> m_shadow;
  Subscription<ColorPicker> m_shadow1;
  Subscription<Slider> m_opacity;
};

}  // namespace letrova
