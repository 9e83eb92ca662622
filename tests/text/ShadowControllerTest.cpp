// The shadow panel and the 3D panel on the real screens: each slider's handler, the step buttons, the mode switch,
// the read-back of a layer's state, and the colour from the shadow swatches and the shadow picker.

#include "text/ShadowController.h"

#include <gtest/gtest.h>

#include <functional>

#include "hub/layerCreator.h"
#include "platform/controls/ColorPicker.h"
#include "platform/scene/PointerEvent.h"
#include "platform/views/SoftMask.h"
#include "tests/canvas/EditorScene.h"
#include "text/ShadowToggleClick.h"

namespace letrova::test {
namespace {

constexpr const char* kShadowPanel = "/EditingScreen/Overlays/Panels/ShadowControll";
constexpr const char* kTiltPanel = "/EditingScreen/Overlays/Panels/D_Rotation";

class ShadowControllerTest : public EditorScene {
 protected:
  ShadowControllerTest() : layer(addText("Shadow")) {}

  // Opens a panel as its tool button does and lets its controls subscribe, as the first frame does.
  ShadowController& open(const char* panel, const char* controls) {
    at(panel).setActive(true);
    scene.runBeforeFirstFrame();
    return *at(std::string(panel) + "/" + controls).getComponent<ShadowController>();
  }
  ShadowController& shadowPanel() { return open(kShadowPanel, "ShadowControls"); }
  ShadowController& tiltPanel() { return open(kTiltPanel, "TiltControls"); }

  // The drop-shadow effects of a layer's visible views.
  static std::vector<DropShadowEffect*> shadows(const Node& of) {
    std::vector<DropShadowEffect*> effects;
    for (const Ref<TextView>& v : edit(of).editText) {
      if (auto* e = v->node().getComponent<DropShadowEffect>()) effects.push_back(e);
    }
    return effects;
  }
  static Node& stack(const Node& of) { return edit(of).verticalLayout->node(); }

  Node& layer;
};

TEST_F(ShadowControllerTest, TheTiltReadsBackWithFlatInTheSlidersMiddle) {
  // The tilt as held, and as the sliders read it (each inside the sliders' range of -180 to 180, flat at 0).
  const struct {
    float held;
    float shown;
  } cases[] = {{30.0f, 30.0f},   {-330.0f, 30.0f}, {330.0f, -30.0f}, {-30.0f, -30.0f},
               {0.0f, 0.0f},     {360.0f, 0.0f},   {-200.0f, 160.0f}, {180.0f, -180.0f}};
  at(kTiltPanel).setActive(true);
  ShadowController& tilt = *at(std::string(kTiltPanel) + "/TiltControls").getComponent<ShadowController>();
  for (const auto& c : cases) {
    at(kTiltPanel).setActive(false);
    stack(layer).setLocalEulerAngles({c.held, c.held, 5.0f});
    at(kTiltPanel).setActive(true);
    EXPECT_FLOAT_EQ(tilt.XRotationControl->value(), c.shown) << c.held;
    EXPECT_FLOAT_EQ(tilt.YRotationControl->value(), c.shown) << c.held;
  }
}

TEST_F(ShadowControllerTest, TiltAndBlockOpacitySlidersMoveTheTextStack) {
  ShadowController& tilt = tiltPanel();
  tilt.XRotationControl->setValue(-40.0f);
  tilt.YRotationControl->setValue(-20.0f);
  EXPECT_EQ(stack(layer).localEulerAngles(), (Vec3{-40.0f, -20.0f, 0.0f})) << "each axis alone, z kept";
  // Right of the middle tilts the other way: held as its angle less a turn.
  tilt.XRotationControl->setValue(40.0f);
  tilt.YRotationControl->setValue(180.0f);
  EXPECT_EQ(stack(layer).localEulerAngles(), (Vec3{-320.0f, -180.0f, 0.0f}));
  tilt.dOpacityControl->setValue(0.25f);
  EXPECT_FLOAT_EQ(stack(layer).getComponent<SoftMask>()->alpha(), 0.25f);
}

TEST_F(ShadowControllerTest, ThreeRightStepsMoveEveryShadowByPointThreeWhateverTheSliderShows) {
  ShadowController& panel = shadowPanel();
  panel.XShadowControl->setValue(5.0f);
  panel.XShadowControl->setValueWithoutNotify(-12.0f);  // the slider out of step with the shadows
  for (int i = 0; i < 3; ++i) panel.shadowHorizontalDirection(1);
  for (DropShadowEffect* e : shadows(layer)) EXPECT_NEAR(e->offset().x, 5.3f, 1e-5f);
  EXPECT_NEAR(panel.newVal, 5.3f, 1e-5f);
  EXPECT_FLOAT_EQ(panel.XShadowControl->value(), -12.0f) << "the slider does not move";
  panel.shadowVerticalDirection(0);
  for (DropShadowEffect* e : shadows(layer)) EXPECT_NEAR(e->offset().y, -4.1f, 1e-5f) << "0 steps down";
}

// A template without a shadow opens with its drop shadows off: each drop-shadow edit switches them on, as it shows
// on a new text; in the 3D mode they stay off.
TEST_F(ShadowControllerTest, EveryDropShadowEditSwitchesOnTheShadowsATemplateOpenedWithout) {
  ShadowController& panel = shadowPanel();
  const std::vector<std::pair<const char*, std::function<void()>>> edits = {
      {"offset x", [&] { panel.XShadowControl->setValue(6.0f); }},
      {"offset y", [&] { panel.YShadowControl->setValue(-5.0f); }},
      {"step", [&] { panel.shadowHorizontalDirection(1); }},
      {"neon", [&] { panel.setNeonGlow(8.0f); }},
      {"opacity", [&] { panel.setShadowAlpha(0.8f); }},
      {"colour", [&] { panel.setShadowColor(Color::fromBytes(0, 0, 255)); }},
  };
  for (const auto& [name, change] : edits) {
    SCOPED_TRACE(name);
    panel.XShadowControl->setValueWithoutNotify(0.0f);
    panel.YShadowControl->setValueWithoutNotify(0.0f);
    for (DropShadowEffect* e : shadows(layer)) e->setEnabled(false);
    change();
    for (DropShadowEffect* e : shadows(layer)) EXPECT_TRUE(e->enabled());
  }
  panel.setShadowMode(true);
  for (DropShadowEffect* e : shadows(layer)) EXPECT_FALSE(e->enabled()) << "the 3D mode has none";
  panel.setShadowAlpha(0.5f);
  for (DropShadowEffect* e : shadows(layer)) EXPECT_FALSE(e->enabled()) << "and an edit there keeps them off";
}

TEST_F(ShadowControllerTest, OffsetSlidersSetOneAxisOfEveryShadow) {
  ShadowController& panel = shadowPanel();
  ASSERT_EQ(shadows(layer).size(), 3u) << "the reference view and both shadow copies carry one";
  panel.XShadowControl->setValue(7.0f);
  panel.YShadowControl->setValue(-9.0f);
  for (DropShadowEffect* e : shadows(layer)) EXPECT_EQ(e->offset(), (Vec2{7.0f, -9.0f}));
}

TEST_F(ShadowControllerTest, TheNeonSliderZeroesBothOffsetsAndKeepsItsGlowUntilAnOffsetMoves) {
  ShadowController& panel = shadowPanel();
  panel.XShadowControl->setValue(4.0f);
  panel.YShadowControl->setValue(-3.0f);
  panel.NeonShadowControl->setValue(6.0f);
  EXPECT_FLOAT_EQ(panel.XShadowControl->value(), 0.0f);
  EXPECT_FLOAT_EQ(panel.YShadowControl->value(), 0.0f);
  EXPECT_FLOAT_EQ(panel.NeonShadowControl->value(), 6.0f);
  for (DropShadowEffect* e : shadows(layer)) {
    EXPECT_EQ(e->offset(), (Vec2{0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(e->blur(), 6.0f) << "the bound glow blurs every shadow";
  }
  // An offset moved afterwards puts the neon (and with it the glow) back to 0.
  panel.YShadowControl->setValue(3.0f);
  EXPECT_FLOAT_EQ(panel.NeonShadowControl->value(), 0.0f);
  for (DropShadowEffect* e : shadows(layer)) EXPECT_FLOAT_EQ(e->blur(), 0.0f);
}

TEST_F(ShadowControllerTest, SwitchingModesSwapsCopiesAndEffectsAndZeroesTheOffsets) {
  ShadowController& panel = shadowPanel();
  EXPECT_FALSE(panel.shadowControllToggle->isOn()) << "the prototype starts with drop shadows";
  EXPECT_TRUE(panel.shadowContrlObject->activeSelf());
  EXPECT_FALSE(panel.reflectionShadowControl->activeSelf());
  panel.XShadowControl->setValue(5.0f);
  panel.YShadowControl->setValue(-6.0f);

  // Toggle off before the call: to 3D.
  panel.toggleBtnClick();
  for (const Ref<SoftMask>& m : edit(layer).shadowMasks) EXPECT_FLOAT_EQ(m->alpha(), 1.0f);
  for (DropShadowEffect* e : shadows(layer)) {
    EXPECT_FALSE(e->enabled());
    EXPECT_EQ(e->offset(), (Vec2{0.0f, 0.0f}));
  }
  EXPECT_TRUE(panel.reflectionShadowControl->activeSelf());
  EXPECT_FALSE(panel.shadowContrlObject->activeSelf());

  // Toggle on before the call: back to drop shadows, which now sit right behind the text.
  panel.shadowControllToggle->setIsOn(true);
  panel.XShadowControl->setValue(2.0f);
  panel.toggleBtnClick();
  for (const Ref<SoftMask>& m : edit(layer).shadowMasks) EXPECT_FLOAT_EQ(m->alpha(), 0.0f);
  for (DropShadowEffect* e : shadows(layer)) {
    EXPECT_TRUE(e->enabled());
    EXPECT_EQ(e->offset(), (Vec2{0.0f, 0.0f}));
  }
  EXPECT_TRUE(panel.shadowContrlObject->activeSelf());
}

TEST_F(ShadowControllerTest, TheModeButtonsSwitchOnlyWhenNeededAndReadTheNewStateBack) {
  ShadowController& panel = shadowPanel();
  panel.setShadowMode(true);
  EXPECT_TRUE(panel.shadowControllToggle->isOn());
  EXPECT_FLOAT_EQ(panel.shadowOpacitySlider->value(), 1.0f) << "the copies' opacity after the switch";
  panel.shadowOpacitySlider->setValue(0.4f);
  panel.setShadowMode(true);  // already 3D: nothing switches back
  EXPECT_FLOAT_EQ(edit(layer).shadowMasks[0]->alpha(), 0.4f);
  panel.shadowGapSlider->setValue(-275.0f);
  EXPECT_FLOAT_EQ(edit(layer).verticalLayout->spacing, -275.0f);
  panel.setShadowMode(false);
  EXPECT_FALSE(panel.shadowControllToggle->isOn());
  EXPECT_FLOAT_EQ(edit(layer).shadowMasks[0]->alpha(), 0.0f);
}

TEST_F(ShadowControllerTest, ShowingThePanelReadsTheLayerBackAndTheModeFollowsTheFirstMask) {
  edit(layer).shadowMasks[0]->setAlpha(0.7f);
  edit(layer).verticalLayout->spacing = -250.0f;
  edit(layer).verticalLayout->node().getComponent<SoftMask>()->setAlpha(0.5f);
  ShadowController& panel = shadowPanel();
  EXPECT_FLOAT_EQ(panel.shadowOpacitySlider->value(), 0.7f);
  EXPECT_FLOAT_EQ(panel.shadowGapSlider->value(), -250.0f);
  EXPECT_TRUE(panel.shadowControllToggle->isOn());
  EXPECT_TRUE(panel.reflectionShadowControl->activeSelf());
  EXPECT_EQ(panel.selectedObjectEdit.get(), &edit(layer));
  EXPECT_EQ(panel.shadow.size(), 3u);
  ShadowController& tilt = tiltPanel();
  EXPECT_FLOAT_EQ(tilt.dOpacityControl->value(), 0.5f);
}

TEST_F(ShadowControllerTest, ALaterLayersPanelLeavesTheFirstLayersShadowsAlone) {
  ShadowController& panel = shadowPanel();
  panel.XShadowControl->setValue(3.0f);
  at(kShadowPanel).setActive(false);

  Node& second = addText("Second");
  at(kShadowPanel).setActive(true);
  panel.XShadowControl->setValue(-8.0f);
  panel.shadowHorizontalDirection(1);
  for (DropShadowEffect* e : shadows(layer)) EXPECT_FLOAT_EQ(e->offset().x, 3.0f) << "layer A untouched";
  for (DropShadowEffect* e : shadows(second)) EXPECT_NEAR(e->offset().x, -7.9f, 1e-5f);
}

// The drop shadow's sliders show the layer the panel opens on, not the one it showed before, and reading them back
// changes nothing of that layer (a neon glow and an offset together stay as they are).
TEST_F(ShadowControllerTest, TheDropShadowSlidersShowTheLayerThePanelOpensOn) {
  ShadowController& panel = shadowPanel();
  panel.XShadowControl->setValue(6.0f);
  panel.YShadowControl->setValue(-5.0f);
  at(kShadowPanel).setActive(false);

  Node& second = addText("Second");
  for (DropShadowEffect* e : shadows(second)) {
    e->setOffset({2.0f, 1.0f});
    e->setBlur(4.0f);
  }
  at(kShadowPanel).setActive(true);
  EXPECT_FLOAT_EQ(panel.XShadowControl->value(), 2.0f);
  EXPECT_FLOAT_EQ(panel.YShadowControl->value(), 1.0f);
  EXPECT_FLOAT_EQ(panel.NeonShadowControl->value(), 4.0f);
  for (DropShadowEffect* e : shadows(second)) {
    EXPECT_EQ(e->offset(), (Vec2{2.0f, 1.0f}));
    EXPECT_FLOAT_EQ(e->blur(), 4.0f);
  }
  for (DropShadowEffect* e : shadows(layer)) EXPECT_EQ(e->offset(), (Vec2{6.0f, -5.0f})) << "the first layer's stay";
}

TEST_F(ShadowControllerTest, ALayerSelectedWhileThePanelShowsIsReadBack) {
  Node& second = addText("Second");
  edit(second).shadowMasks[0]->setAlpha(0.3f);
  ShadowController& panel = shadowPanel();
  EXPECT_FLOAT_EQ(panel.shadowOpacitySlider->value(), 0.3f);
  // The first layer becomes the selected one quietly (panels stay open); the next frame reads it back.
  selection().resetBoxLayer(1, true, true, true);
  scene.runFrame();
  EXPECT_EQ(panel.selectedObjectEdit.get(), &edit(layer));
  EXPECT_FLOAT_EQ(panel.shadowOpacitySlider->value(), 0.0f);
}

TEST_F(ShadowControllerTest, ShadowColourFromTheSwatchesAndFromTheShadowPickerKeepsItsAlpha) {
  ShadowController& panel = shadowPanel();
  panel.setShadowAlpha(0.8f);
  panel.setShadowColor(Color{0.0f, 0.9f, 1.0f, 0.1f});
  for (DropShadowEffect* e : shadows(layer)) EXPECT_EQ(e->color(), (Color{0.0f, 0.9f, 1.0f, 0.8f}));

  // A press on a shadow control tags the shadow; the editor's shadow picker then recolours the shadows.
  auto& tag = *at(std::string(kShadowPanel) + "/ShadowControls/DropTab").getComponent<ShadowToggleClick>();
  EXPECT_EQ(tag.stringName, "ShadowPicker");
  layerCreator::context(scene).clickedButton = "TextColor";
  static_cast<PointerDownHandler&>(tag).onPointerDown(PointerEvent{});
  EXPECT_EQ(layerCreator::context(scene).clickedButton, "ShadowPicker");
  editor->shadowPicker->setColor(Color{1.0f, 0.0f, 0.0f, 1.0f});
  for (DropShadowEffect* e : shadows(layer)) EXPECT_EQ(e->color(), (Color{1.0f, 0.0f, 0.0f, 0.8f}));
  EXPECT_EQ(view(layer, 0).color(), (Color{0xD8 / 255.0f, 0x1B / 255.0f, 0x60 / 255.0f, 1.0f})) << "text unchanged";
}

}  // namespace
}  // namespace letrova::test
