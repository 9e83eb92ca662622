/*
 * Routes change events from up to four colour pickers and one slider to the colour of a target
 * view, its drop shadow or a background image. The picker fields say which controls are wanted,
 * while the m_ subscriptions record which ones are being listened to; SettingPicker connects the
 * fields that are set. Clearing a field therefore does not stop the events, so in editing-canvas
 * mode the handlers test the fields again when an event arrives.
 */
#include "text/ColorPickerBinding.h"

#include "canvas/TextTags.h"
#include "hub/layerCreator.h"
#include "platform/scene/Node.h"
#include "platform/views/DropShadowEffect.h"

namespace letrova {

namespace {

// c with the red, green and blue of picked.
Color withRgb(Color c, const Color& picked) {
  // Alpha stays that of c: a view at (1, 1, 1, 0.5) with (0.2, 0.4, 0.6, 1) picked becomes (0.2,
  // 0.4, 0.6, 0.5).
  c.r = picked.r;
  c.g = picked.g;
  c.b = picked.b;
  return c;
}

}  // namespace

void ColorPickerBinding::onShown() {
  layerCreator* editor = layerCreator::_instance(scene());
  if (!editor) return;
  // Fills the field without connecting anything; the handler is subscribed when SettingPicker next
  // runs.
  if (tag == "TextBG") {
    picker = editor->textColorPicker;
  } else if (tag == "ShadowPicker") {
    shadowPicker = editor->shadowPicker;
  }
}

void ColorPickerBinding::onDestroyed() {
  // The handlers capture this, so their connections must be dropped before the object goes.
  for (Subscription<ColorPicker>* s : {&m_text, &m_text1, &m_shadow, &m_shadow1}) unsubscribe(*s);
  if (Slider* slider = m_opacity.source.get()) slider->onValueChanged.unsubscribe(m_opacity.connection);
}

void ColorPickerBinding::unsubscribe(Subscription<ColorPicker>& subscription) {
  if (ColorPicker* old = subscription.source.get()) old->onValueChanged.unsubscribe(subscription.connection);
  // Cleared even when the source gave null, so the slot is free for the next picker.
  subscription = {};
}

void ColorPickerBinding::subscribe(Slot slot, Ref<ColorPicker> source) {
  Subscription<ColorPicker>& s = slot == Slot::Text     ? m_text
                                 : slot == Slot::Text1  ? m_text1
                                 : slot == Slot::Shadow ? m_shadow
                                                        : m_shadow1;
  // A second connection to the same picker would run the handler twice for one pick.
  if (s.source && s.source == source) return;
  unsubscribe(s);
  // A null source leaves the slot empty, its old connection already dropped. SettingPicker gets
  // here when picker is set and isShadow is true but shadowPicker is null.
  if (!source) return;
  const bool second = slot == Slot::Text1 || slot == Slot::Shadow1;
  const bool shadow = slot == Slot::Shadow || slot == Slot::Shadow1;
  s.source = source;
  s.connection = source->onValueChanged.subscribe(*this, [this, second, shadow](const Color& picked) {
    if (shadow) {
      shadowColorPicked(picked, second);
    } else {
      textColorPicked(picked, second);
    }
  });
}

void ColorPickerBinding::SettingPicker() {
  if (picker) {
    subscribe(Slot::Text, picker);
    // Reached only with picker set: a shadowPicker on its own is not subscribed, and a connection
    // made earlier stays as it is.
    if (isShadow) subscribe(Slot::Shadow, shadowPicker);
  }
  if (picker1) {
    subscribe(Slot::Text1, picker1);
    if (isShadow) subscribe(Slot::Shadow1, shadowPicker1);
  }
  if (Slider* slider = opacitySlider.get(); slider && m_opacity.source != opacitySlider) {
    if (Slider* old = m_opacity.source.get()) old->onValueChanged.unsubscribe(m_opacity.connection);
    m_opacity.source = opacitySlider;
    // isImage is read when the slider moves, so changing it later redirects the slider without a
    // new subscription.
    m_opacity.connection = slider->onValueChanged.subscribe(*this, [this](float) {
      if (isImage) {
        ValueChangeCheck();
      } else {
        TextValueChangeCheck();
      }
    });
  }
}

void ColorPickerBinding::setPicker() {
  if (layerCreator* editor = layerCreator::_instance(scene())) {
    if (editor->textColorPicker) picker = editor->textColorPicker;
    if (editor->shadowPicker) shadowPicker = editor->shadowPicker;
  }
  SettingPicker();
}

void ColorPickerBinding::setNullPicker() {
  // A later SettingPicker skips null text pickers and so keeps their connections. Outside
  // editing-canvas mode the handlers do not test these fields, and picks go on applying.
  picker = nullptr;
  picker1 = nullptr;
  shadowPicker = nullptr;
  shadowPicker1 = nullptr;
}

Graphic* ColorPickerBinding::target() const {
  if (isImage) return pickerRenderer.get();
  return pickerTextRenderer.get();
}

void ColorPickerBinding::textColorPicked(const Color& picked, bool second) {
  Graphic* view = target();
  if (!isWatermark) {
    if (view) view->setColor(withRgb(view->color(), picked));
    return;
  }
  // The field tested is the one belonging to the picker that sent the colour, so clearing picker
  // does not silence picker1.
  if (!(second ? picker1 : picker)) return;
  const std::string& tool = layerCreator::context(scene()).clickedButton;
  if (tool == "TextColor") {
    // A picked colour replaces the letters' own colours, as a colour swatch does: their tags would tint it.
    if (auto* text = dynamic_cast<TextView*>(view)) text->setText(stripHtmlTags(text->text()));
    if (view) view->setColor(withRgb(view->color(), picked));
  } else if (!second && tool == "BGColor" && isImage) {
    // Built on white, so the background takes white's alpha rather than keeping its own as the
    // target does.
    if (ImageView* background = bgRenderer.get()) background->setColor(withRgb(Color::white(), picked));
  }
}

void ColorPickerBinding::shadowColorPicked(const Color& picked, bool second) {
  // Unlike the text colour, the shadow colour needs its tool tag in both modes.
  if (layerCreator::context(scene()).clickedButton != (second ? "TextShadow" : "ShadowPicker")) return;
  // Released layers keep their shadow colour: in editing-canvas mode only a set picker field applies.
  if (isWatermark && !(second ? shadowPicker1 : shadowPicker)) return;
  Graphic* view = target();
  if (!view) return;
  // A view without a drop shadow is left alone; none is added.
  if (auto* shadow = view->node().getComponent<DropShadowEffect>()) shadow->setColor(withRgb(shadow->color(), picked));
}

void ColorPickerBinding::ValueChangeCheck() {
  // No popup or picker test here, unlike the text version: an image follows the slider whenever
  // both are set.
  if (ImageView* view = pickerRenderer.get(); view && opacitySlider) {
    Color c = view->color();
    c.a = opacitySlider->value();
    view->setColor(c);
  }
}

void ColorPickerBinding::TextValueChangeCheck() {
  // An unset popup also blocks the change, as does one at alpha 0.9.
  if (!editPopup || editPopup->alpha() != 1.0f) return;
  // Every text layer listens to the one slider; in editing-canvas mode only the selected layer follows it.
  if (isWatermark && !picker) return;
  if (TextView* view = pickerTextRenderer.get(); view && opacitySlider) {
    Color c = view->color();
    c.a = opacitySlider->value();
    view->setColor(c);
  }
}

void ColorPickerBinding::bind(ClassBuilder<ColorPickerBinding>& b) {
  b.field("isImage", &ColorPickerBinding::isImage);
  b.field("isShadow", &ColorPickerBinding::isShadow);
  b.field("isWatermark", &ColorPickerBinding::isWatermark);
  b.field("pickerRenderer", &ColorPickerBinding::pickerRenderer);
  b.field("bgRenderer", &ColorPickerBinding::bgRenderer);
  b.field("pickerTextRenderer", &ColorPickerBinding::pickerTextRenderer);
  b.field("opacitySlider", &ColorPickerBinding::opacitySlider);
  b.field("editPopup", &ColorPickerBinding::editPopup);
  b.field("picker", &ColorPickerBinding::picker);
  b.field("picker1", &ColorPickerBinding::picker1);
  b.field("shadowPicker", &ColorPickerBinding::shadowPicker);
  b.field("shadowPicker1", &ColorPickerBinding::shadowPicker1);
  b.field("tag", &ColorPickerBinding::tag);
  b.operation("SettingPicker", &ColorPickerBinding::SettingPicker);
  b.operation("setPicker", &ColorPickerBinding::setPicker);
  b.operation("setNullPicker", &ColorPickerBinding::setNullPicker);
  b.operation("ValueChangeCheck", &ColorPickerBinding::ValueChangeCheck);
  b.operation("TextValueChangeCheck", &ColorPickerBinding::TextValueChangeCheck);
}

}  // namespace letrova
