/*
 * Edits the shadows of the selected text layer in two modes: drop shadow effects on its text
 * views, or a stack of shadow copies with spacing, tilt and opacity. readBack copies the editor's
 * selection into this object's own lists and loads the sliders from it; the handlers and step
 * operations then write to those copies, so they must be refreshed when the selection changes,
 * which onFrame checks. Sliders are moved with setValue where their handlers should run, and with
 * setValueWithoutNotify where one handler would undo another's work.
 */
#include "text/ShadowController.h"

#include "hub/layerCreator.h"
#include "document/ValueText.h"
#include "platform/controls/ColorPicker.h"
#include "platform/controls/VerticalLayoutGroup.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace letrova {

namespace {

// One step button press moves the shadows this far (canvas units).
constexpr float kStep = 0.1f;

// Uses setValue, so the slider's handler can run; code that must avoid that calls
// setValueWithoutNotify directly.
void setSlider(Slider* slider, float value) {
  if (slider) slider->setValue(value);
}

}  // namespace

ShadowController* ShadowController::_instance(const Scene& scene) {
  // Shared through the scene's context, so each scene has its own; null until a controller has
  // registered there.
  return scene.context().get<SharedInstance<ShadowController>>().instance.get();
}

// ---- Lifecycle ----

void ShadowController::onCreated() {
  // The first controller keeps the shared place; one created while it is taken does not replace
  // it.
  if (Ref<ShadowController>& shared = scene().context().get<SharedInstance<ShadowController>>().instance; !shared)
    shared = this;
}

void ShadowController::onDestroyed() {
  // The handlers capture this, so they are disconnected before the object goes.
  for (Subscription& s : m_subscriptions) {
    if (Slider* slider = s.slider.get()) slider->onValueChanged.unsubscribe(s.connection);
  }
  m_subscriptions.clear();
  // Only the registered controller clears the entry, so destroying a second one does not
  // unregister the first.
  if (Ref<ShadowController>& shared = scene().context().get<SharedInstance<ShadowController>>().instance;
      shared == this)
    shared = nullptr;
}

void ShadowController::beforeFirstFrame() {
  // Connected once, from the fields as they are now: a slider assigned later gets no handler, and
  // an unset one is skipped.
  subscribe(shadowOpacitySlider, &ShadowController::shadowOpacitySliderValueChange);
  subscribe(shadowGapSlider, &ShadowController::shadowGapSliderValueChnage);
  subscribe(XShadowControl, &ShadowController::XshadowSliderValueChnage);
  subscribe(YShadowControl, &ShadowController::YshadowGapSliderValueChnage);
  subscribe(NeonShadowControl, &ShadowController::neonShadowSliderValueChnage);
  subscribe(XRotationControl, &ShadowController::XRotationControlSliderValueChnage);
  subscribe(YRotationControl, &ShadowController::YRotationControlSliderValueChnage);
  subscribe(dOpacityControl, &ShadowController::dOpacityControlSliderValueChnage);
}

void ShadowController::subscribe(const Ref<Slider>& slider, void (ShadowController::*handler)()) {
  Slider* control = slider.get();
  if (!control) return;
  // The event's value is dropped and the handlers read what they need from the controls, which
  // lets bind expose the same methods as operations without arguments.
  const EventConnection id = control->onValueChanged.subscribe(*this, [this, handler](float) { (this->*handler)(); });
  m_subscriptions.push_back({slider, id});
}

void ShadowController::onShown() { readBack(); }

void ShadowController::onFrame() {
  // A layer selected while the panel shows is read back like one selected before it opened.
  const layerCreator* editor = layerCreator::_instance(scene());
  // readBack stores the layer in m_readFor, so this runs once per change of selection, deselection
  // included, and not on every frame. Changed views within the same layer are not noticed here.
  if (editor && editor->selectedObjectEdit != m_readFor) readBack();
}

// ---- Read-back ----

float ShadowController::tiltOnSlider(float held) {
  // Reverses heldTilt for the slider: a normalised -330 lies below -180 and becomes 30, while -40
  // stays -40.
  const float angle = normalisedAngle(held);
  return angle < -180.0f ? angle + 360.0f : angle;
}

// A positive angle is held one full turn lower, which is the same rotation: 30 is held as -330,
// while 0 and -40 are kept.
float ShadowController::heldTilt(float shown) { return shown > 0.0f ? shown - 360.0f : shown; }

void ShadowController::readBack() {
  layerCreator* editor = layerCreator::_instance(scene());
  if (!editor) return;
  // The copies are replaced before any slider moves, because the handlers write through them: with
  // the old ones, the new layer's values would land on the layer selected before.
  selectedText = editor->selectedText;
  dummyShadowText = editor->shadowMasks;
  selectedObjectEdit = editor->selectedObjectEdit;
  m_readFor = selectedObjectEdit;

  // Views without an effect are left out, so positions here need not match those in selectedText:
  // the first effect may belong to the second view.
  shadow.clear();
  for (const Ref<TextView>& view : selectedText) {
    if (!view) continue;
    if (DropShadowEffect* effect = view->node().getComponent<DropShadowEffect>()) shadow.emplace_back(effect);
  }

  // Each value goes through its slider, so the handlers apply it again (to the same layer: a no-op).
  SoftMask* firstMask = dummyShadowText.empty() ? nullptr : dummyShadowText.front().get();
  // The first copy stands for all of them. Without one, the slider keeps its value and the mode is
  // not read below.
  if (firstMask) setSlider(shadowOpacitySlider.get(), firstMask->alpha());
  if (VerticalLayoutGroup* layout = stack()) {
    setSlider(shadowGapSlider.get(), layout->spacing);
    // Both angles are taken before the X slider moves, since its handler writes the node's angles.
    const Vec3 tilt = layout->node().localEulerAngles();
    setSlider(XRotationControl.get(), tiltOnSlider(tilt.x));
    setSlider(YRotationControl.get(), tiltOnSlider(tilt.y));
    if (const SoftMask* fade = layout->node().getComponent<SoftMask>()) setSlider(dOpacityControl.get(), fade->alpha());
  }

  // The drop shadow's offset and glow as the first effect has them, without their handlers: each of those sets the
  // others (a neon glow zeroes the offsets), which would change the layer just read.
  if (selectedObjectEdit && !shadow.empty() && shadow.front()) {
    const DropShadowEffect& first = *shadow.front();
    if (Slider* slider = XShadowControl.get()) slider->setValueWithoutNotify(first.offset().x);
    if (Slider* slider = YShadowControl.get()) slider->setValueWithoutNotify(first.offset().y);
    if (Slider* slider = NeonShadowControl.get()) slider->setValueWithoutNotify(first.blur());
  }

  if (selectedObjectEdit && firstMask) {
    // The mode is told from the first copy's opacity: 0 means drop shadow, and another value such
    // as 0.4 means the stack. toggleBtnClick leaves exactly 0 or 1 there.
    const bool threeD = firstMask->alpha() != 0.0f;
    if (Toggle* toggle = shadowControllToggle.get()) toggle->setIsOn(threeD);
    if (shadowControllToggle) showMode(threeD);
  }
}

void ShadowController::showMode(bool threeD) {
  // Swaps the two control groups and nothing else; the toggle, the copies and the effects are set
  // by the callers.
  if (reflectionShadowControl) reflectionShadowControl->setActive(threeD);
  if (shadowContrlObject) shadowContrlObject->setActive(!threeD);
}

// ---- Handlers ----

std::vector<DropShadowEffect*> ShadowController::effects() const {
  std::vector<DropShadowEffect*> live;
  // With no layer selected the result is empty, so the callers' loops do nothing even if shadow
  // still has entries.
  if (!selectedObjectEdit) return live;
  for (const Ref<DropShadowEffect>& effect : shadow) {
    if (DropShadowEffect* e = effect.get()) live.push_back(e);
  }
  return live;
}

std::vector<DropShadowEffect*> ShadowController::editedEffects() const {
  std::vector<DropShadowEffect*> live = effects();
  // Editing a drop shadow switches it on, but in stack mode the value changes and the enabled
  // state stays. An unset toggle counts as drop shadow mode.
  if (!(shadowControllToggle && shadowControllToggle->isOn()))
    for (DropShadowEffect* effect : live) effect->setEnabled(true);
  return live;
}

VerticalLayoutGroup* ShadowController::stack() const {
  // Null without a selected layer or a layout, so callers test the result before use.
  return selectedObjectEdit ? selectedObjectEdit->verticalLayout.get() : nullptr;
}

void ShadowController::shadowOpacitySliderValueChange() {
  if (!selectedObjectEdit || !shadowOpacitySlider) return;
  // Writes to the copies taken by the last readBack, giving all of them the same opacity.
  for (const Ref<SoftMask>& mask : dummyShadowText) {
    if (mask) mask->setAlpha(shadowOpacitySlider->value());
  }
}

void ShadowController::shadowGapSliderValueChnage() {
  if (VerticalLayoutGroup* layout = stack(); layout && shadowGapSlider) layout->spacing = shadowGapSlider->value();
}

void ShadowController::XshadowSliderValueChnage() {
  setSlider(NeonShadowControl.get(), 0.0f);
  // Read after the neon reset: that reset may have moved this slider too.
  if (!XShadowControl) return;
  // Each effect gets its own y back rather than the Y slider's value, so effects with different
  // vertical offsets keep them.
  for (DropShadowEffect* effect : editedEffects()) effect->setOffset({XShadowControl->value(), effect->offset().y});
}

void ShadowController::YshadowGapSliderValueChnage() {
  setSlider(NeonShadowControl.get(), 0.0f);
  if (!YShadowControl) return;
  for (DropShadowEffect* effect : editedEffects()) effect->setOffset({effect->offset().x, YShadowControl->value()});
}

void ShadowController::neonShadowSliderValueChnage() {
  // A glow sits around the text: both offsets go to 0, without the offsets' handlers, which would take the glow
  // back to 0 with them.
  if (Slider* slider = YShadowControl.get()) slider->setValueWithoutNotify(0.0f);
  if (Slider* slider = XShadowControl.get()) slider->setValueWithoutNotify(0.0f);
  // The glow radius itself is written by setNeonGlow. Using effects() rather than editedEffects()
  // means that a shadow switched off stays off here.
  for (DropShadowEffect* effect : effects()) effect->setOffset({0.0f, 0.0f});
}

void ShadowController::XRotationControlSliderValueChnage() {
  VerticalLayoutGroup* layout = stack();
  if (!layout || !XRotationControl) return;
  // The whole vector is read and one component replaced, so the tilt about the other axes stays.
  Vec3 tilt = layout->node().localEulerAngles();
  tilt.x = heldTilt(XRotationControl->value());
  layout->node().setLocalEulerAngles(tilt);
}

void ShadowController::YRotationControlSliderValueChnage() {
  VerticalLayoutGroup* layout = stack();
  if (!layout || !YRotationControl) return;
  Vec3 tilt = layout->node().localEulerAngles();
  // A slider value of 25 is stored as -335, which tiltOnSlider turns back for display.
  tilt.y = heldTilt(YRotationControl->value());
  layout->node().setLocalEulerAngles(tilt);
}

void ShadowController::dOpacityControlSliderValueChnage() {
  VerticalLayoutGroup* layout = stack();
  if (!layout || !dOpacityControl) return;
  // This is the mask on the stack's own node, not those in dummyShadowText; a stack without one is
  // left unchanged.
  if (SoftMask* fade = layout->node().getComponent<SoftMask>()) fade->setAlpha(dOpacityControl->value());
}

// ---- Mode and steps ----

void ShadowController::toggleBtnClick() {
  // Read once, before anything changes. The toggle itself is not touched here: setShadowMode sets
  // it after this call.
  const bool wasThreeD = shadowControllToggle && shadowControllToggle->isOn();
  // The offsets first: their handlers switch the drop shadows on while the toggle still shows the drop mode.
  setSlider(YShadowControl.get(), 0.0f);
  setSlider(XShadowControl.get(), 0.0f);
  // Leaving stack mode hides the copies with opacity 0 and enables the drop shadows below;
  // entering it does the reverse.
  for (const Ref<SoftMask>& mask : dummyShadowText) {
    if (mask) mask->setAlpha(wasThreeD ? 0.0f : 1.0f);
  }
  for (const Ref<TextView>& view : selectedText) {
    if (!view) continue;
    // Must follow the offset resets: on the way to stack mode their handlers can enable the
    // effects, and this switches them off again.
    if (DropShadowEffect* effect = view->node().getComponent<DropShadowEffect>()) effect->setEnabled(wasThreeD);
  }
  showMode(!wasThreeD);
}

void ShadowController::setShadowMode(bool threeD) {
  Toggle* toggle = shadowControllToggle.get();
  // The toggle holds the current mode, so without one there is nothing to compare and nothing
  // changes.
  if (!toggle) return;
  // toggleBtnClick flips the mode, so it must not run when the wanted mode is already on. It reads
  // the old mode from the toggle, which is why setIsOn comes after it.
  if (toggle->isOn() != threeD) toggleBtnClick();
  toggle->setIsOn(threeD);
  // The new mode's sliders show what the switch left (the shadow copies' opacity).
  readBack();
}

void ShadowController::shadowHorizontalDirection(int val) {
  for (DropShadowEffect* effect : editedEffects()) {
    // Only the sign of val counts, and 0 steps down: from 0.5, a val of 3 gives 0.6, and 0 or -3
    // gives 0.4. newVal keeps the result for the last effect.
    newVal = effect->offset().x + (val > 0 ? kStep : -kStep);
    effect->setOffset({newVal, effect->offset().y});
  }
}

void ShadowController::shadowVerticalDirection(int val) {
  for (DropShadowEffect* effect : editedEffects()) {
    // Each effect steps from its own offset, so differences between the views survive. The Y
    // slider is not moved here.
    newVal = effect->offset().y + (val > 0 ? kStep : -kStep);
    effect->setOffset({effect->offset().x, newVal});
  }
}

void ShadowController::setNeonGlow(float radius) {
  // Sets the radius without touching the offsets; clearing those is the work of the neon slider's
  // handler.
  for (DropShadowEffect* effect : editedEffects()) effect->setBlur(radius);
}

void ShadowController::setShadowAlpha(float alpha) {
  for (DropShadowEffect* effect : editedEffects()) {
    // Starts from the effect's own colour, so red, green and blue stay as they were.
    Color c = effect->color();
    c.a = alpha;
    effect->setColor(c);
  }
}

void ShadowController::setShadowColor(Color color) {
  if (layerCreator* editor = layerCreator::_instance(scene()); editor && editor->shadowPicker) {
    // Set silently, because a ColorPickerBinding listening to this picker could apply the colour
    // as well. The picker keeps its own alpha.
    editor->shadowPicker->setColorWithoutNotify({color.r, color.g, color.b, editor->shadowPicker->color().a});
  }
  // The alpha passed in is ignored: (1, 0, 0, 0.3) on an effect with alpha 0.8 gives (1, 0, 0,
  // 0.8).
  for (DropShadowEffect* effect : editedEffects()) effect->setColor({color.r, color.g, color.b, effect->color().a});
}

void ShadowController::bind(ClassBuilder<ShadowController>& b) {
  // m_readFor and m_subscriptions are not bound: they are working state, filled by readBack and
  // subscribe.
  b.field("selectedText", &ShadowController::selectedText);
  b.field("dummyShadowText", &ShadowController::dummyShadowText);
  b.field("selectedObjectEdit", &ShadowController::selectedObjectEdit);
  b.field("shadow", &ShadowController::shadow);
  b.field("reflectionShadowControl", &ShadowController::reflectionShadowControl);
  b.field("shadowContrlObject", &ShadowController::shadowContrlObject);
  b.field("shadowControllToggle", &ShadowController::shadowControllToggle);
  b.field("shadowGapSlider", &ShadowController::shadowGapSlider);
  b.field("shadowOpacitySlider", &ShadowController::shadowOpacitySlider);
  b.field("XShadowControl", &ShadowController::XShadowControl);
  b.field("YShadowControl", &ShadowController::YShadowControl);
  b.field("NeonShadowControl", &ShadowController::NeonShadowControl);
  b.field("XRotationControl", &ShadowController::XRotationControl);
  b.field("YRotationControl", &ShadowController::YRotationControl);
  b.field("dOpacityControl", &ShadowController::dOpacityControl);
  b.field("newVal", &ShadowController::newVal);
  b.operation("shadowGapSliderValueChnage", &ShadowController::shadowGapSliderValueChnage);
  b.operation("XRotationControlSliderValueChnage", &ShadowController::XRotationControlSliderValueChnage);
  b.operation("YRotationControlSliderValueChnage", &ShadowController::YRotationControlSliderValueChnage);
  b.operation("dOpacityControlSliderValueChnage", &ShadowController::dOpacityControlSliderValueChnage);
  b.operation("shadowOpacitySliderValueChange", &ShadowController::shadowOpacitySliderValueChange);
  b.operation("XshadowSliderValueChnage", &ShadowController::XshadowSliderValueChnage);
  b.operation("YshadowGapSliderValueChnage", &ShadowController::YshadowGapSliderValueChnage);
  b.operation("neonShadowSliderValueChnage", &ShadowController::neonShadowSliderValueChnage);
  b.operation("toggleBtnClick", &ShadowController::toggleBtnClick);
  b.operation("shadowHorizontalDirection", &ShadowController::shadowHorizontalDirection, {"val"});
  b.operation("shadowVerticalDirection", &ShadowController::shadowVerticalDirection, {"val"});
  b.operation("setShadowMode", &ShadowController::setShadowMode, {"threeD"});
  b.operation("setNeonGlow", &ShadowController::setNeonGlow, {"radius"});
  b.operation("setShadowAlpha", &ShadowController::setShadowAlpha, {"alpha"});
  b.operation("setShadowColor", &ShadowController::setShadowColor, {"color"});
  b.operation("readBack", &ShadowController::readBack);
}

}  // namespace letrova
