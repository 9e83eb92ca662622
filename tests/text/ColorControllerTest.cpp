// The opacity sliders: each time one is shown it moves to the opacity of what it controls.

#include "text/ColorController.h"

#include <gtest/gtest.h>

#include "platform/controls/Slider.h"
#include "platform/screen/ScreenLoader.h"
#include "platform/views/DropShadowEffect.h"
#include "tests/canvas/EditorScene.h"

namespace letrova::test {
namespace {

using ColorControllerTest = EditorScene;

// Checks that a ColorController copies an alpha into its slider when the slider is shown. Order
// matters in both tests: the colours are in place before the node is activated, and only then is
// the slider read. The first test takes its target from the selected layer of the editing screen,
// while the second loads a small scene whose targets are named by path. Views 0 and 1 get alphas
// 0.9 and 0.3, so a slider at 0.3 must have read view 1.
TEST_F(ColorControllerTest, TheTextOpacitySliderShowsElementOneOfTheSelectedLayer) {
  Node& layer = addText("Opacity");
  view(layer, 0).setColor(Color{1, 0, 0, 0.9f});
  view(layer, 1).setColor(Color{1, 0, 0, 0.3f});
  editor->FontColorPopup->setActive(true);
  auto& slider = *at("/EditingScreen/Overlays/Panels/FontColorPopup/OpacitySlider").getComponent<Slider>();
  EXPECT_FLOAT_EQ(slider.value(), 0.3f);
  auto& controller = *slider.node().getComponent<ColorController>();
  EXPECT_EQ(controller.targetTxt.get(), &view(layer, 1));
}

// The last two hex digits are the alpha. The label's text is opaque (FF) and its shadow is 33, so
// the shadow slider's value tells which of the two was read.
constexpr const char* kSliders = R"(
<screen>
  <node name="Picture"><ImageView color="#FFFFFF40"/></node>
  <node name="Label"><TextView color="#FFFFFFFF"/><DropShadowEffect color="#00000033"/></node>
  <node name="ImageSlider" active="false">
    <Slider/><ColorController colorSlider="." targetImg="/Picture"/>
  </node>
  <node name="ShadowSlider" active="false">
    <Slider/><ColorController colorSlider="." targetTxt="/Label" watermarkScene="true" isShadow="true"/>
  </node>
  <node name="Lonely" active="false"><Slider value="0.5"/><ColorController/></node>
</screen>)";

TEST_F(ColorControllerTest, ImageAndShadowSlidersShowTheirTargetsAlpha) {
  ScreenLoader(scene, LETROVA_SOURCE_DIR).loadText(kSliders, scene.root());
  for (const char* name : {"/ImageSlider", "/ShadowSlider", "/Lonely"}) at(name).setActive(true);
  EXPECT_FLOAT_EQ(at("/ImageSlider").getComponent<Slider>()->value(), 0x40 / 255.0f);
  // No text layer is selected, so the shadow slider keeps the label it was given.
  EXPECT_FLOAT_EQ(at("/ShadowSlider").getComponent<Slider>()->value(), 0x33 / 255.0f);
  // With no slider or target assigned, the controller leaves the value from the markup.
  EXPECT_FLOAT_EQ(at("/Lonely").getComponent<Slider>()->value(), 0.5f);
}

}  // namespace
}  // namespace letrova::test
