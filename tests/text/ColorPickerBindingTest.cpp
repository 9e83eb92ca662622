// The colour picker bindings of text layers on the real editing screen, and of plain views in a small scene.

#include "text/ColorPickerBinding.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/controls/ColorPicker.h"
#include "platform/controls/Slider.h"
#include "platform/screen/ScreenLoader.h"
#include "platform/views/CanvasGroup.h"
#include "platform/views/DropShadowEffect.h"
#include "tests/canvas/EditorScene.h"

namespace letrova::test {
namespace {

// Both picks are opaque, so where a test expects an alpha below 1 after a pick, that alpha was
// kept from the view and did not come from the picker.
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

class ColorPickerBindingTest : public EditorScene {
 protected:
  ColorPickerBindingTest() : first(addText("First")), second(addText("Second")) {}

  // The shadow effect sits on the node of the layer's view 0. The lookup is dereferenced at once,
  // so the layer must have one.
  static DropShadowEffect& shadowOf(const Node& layer) {
    return *view(layer, 0).node().getComponent<DropShadowEffect>();
  }
  Slider& opacitySlider() const {
    return *at("/EditingScreen/Overlays/Panels/FontColorPopup/OpacitySlider").getComponent<Slider>();
  }

  // Members are initialised in declaration order, whatever the constructor's list says. Swapping
  // these two would add "Second" before "First" and leave the wrong layer selected for the tests
  // below.
  Node& first;
  Node& second;
};

TEST_F(ColorPickerBindingTest, TheSelectedLayerFollowsThePickerForTheTextColourTagOnly) {
  // "second" is selected (the newest layer). Give its main view a half alpha that the picker must keep.
  view(second, 0).setColor(Color{0.2f, 0.2f, 0.2f, 0.5f});
  // The first layer's colour is not set by this test, so it is recorded here to show later that
  // picks pass it by.
  const Color firstBefore = view(first, 0).color();

  // The picker is the same in both steps and only the clicked button differs: under "BGColor" the
  // red pick is dropped, under "TextColor" the green one arrives as (0, 1, 0) with the view's own
  // alpha of 0.5.
  layerCreator::context(scene).clickedButton = "BGColor";
  editor->textColorPicker->setColor(kRed);
  EXPECT_EQ(view(second, 0).color(), (Color{0.2f, 0.2f, 0.2f, 0.5f}));

  layerCreator::context(scene).clickedButton = "TextColor";
  editor->textColorPicker->setColor(kGreen);
  EXPECT_EQ(view(second, 0).color(), (Color{0, 1, 0, 0.5f}));
  EXPECT_EQ(view(second, 1).color().g, 1.0f);
  // The transparent view keeps its alpha 0; the released layer keeps its colour.
  EXPECT_EQ(view(second, 3).color(), (Color{0, 1, 0, 0}));
  EXPECT_EQ(view(first, 0).color(), firstBefore);

  // Selecting the other layer moves the picker over to it.
  selection().resetBoxLayer(first.siblingIndex(), false, false, false);
  // The clicked button is still "TextColor", so the selection alone decides who takes this red:
  // the first layer turns red and the second stays green.
  editor->textColorPicker->setColor(kRed);
  EXPECT_EQ(view(first, 0).color(), kRed);
  EXPECT_EQ(view(second, 0).color(), (Color{0, 1, 0, 0.5f}));
}

TEST_F(ColorPickerBindingTest, APickedTextColourReplacesTheLettersOwnColours) {
  colors().resetSeperateTextColor({Color::fromBytes(255, 105, 180), Color::fromBytes(255, 140, 0)});
  // Colouring the letters one by one changes the text string itself. Without this check the test
  // could pass with no tags ever written, since the loop below expects the plain "Second".
  ASSERT_NE(view(second, 0).text(), "Second");
  layerCreator::context(scene).clickedButton = "TextColor";
  editor->textColorPicker->setColor(Color::fromBytes(0, 0, 255));
  for (const Ref<TextView>& v : edit(second).editText) {
    EXPECT_EQ(v->text(), "Second") << "no tag tints the picked blue";
    // Alpha is left out of the comparison because the views differ in it: the transparent one
    // stays at 0.
    EXPECT_EQ((std::array{v->color().r, v->color().g, v->color().b}), (std::array{0.0f, 0.0f, 1.0f}));
  }
}

TEST_F(ColorPickerBindingTest, TheShadowPickerRecoloursOnlyTheSelectedLayersShadow) {
  shadowOf(first).setColor(Color{0, 0, 0, 0.25f});
  shadowOf(second).setColor(Color{0, 0, 0, 0.25f});

  // The shadow picker listens for its own tag. A red pick under "TextColor" must leave the shadow
  // black, and the green pick under "ShadowPicker" changes its colour but keeps the alpha of 0.25.
  layerCreator::context(scene).clickedButton = "TextColor";
  editor->shadowPicker->setColor(kRed);
  EXPECT_EQ(shadowOf(second).color(), (Color{0, 0, 0, 0.25f}));

  layerCreator::context(scene).clickedButton = "ShadowPicker";
  editor->shadowPicker->setColor(kGreen);
  EXPECT_EQ(shadowOf(second).color(), (Color{0, 1, 0, 0.25f}));
  EXPECT_EQ(shadowOf(first).color(), (Color{0, 0, 0, 0.25f}));
  // The text itself keeps its colour.
  EXPECT_NE(view(second, 0).color().g, 1.0f);
}

TEST_F(ColorPickerBindingTest, SelectingALayerAgainDoesNotSubscribeItAgain) {
  const int subscribed = editor->textColorPicker->onValueChanged.handlerCount();
  for (int i = 0; i < 5; ++i) {
    selection().resetBoxLayer(first.siblingIndex(), false, false, false);
    selection().resetBoxLayer(second.siblingIndex(), false, false, false);
  }
  // Each text view of the two layers listens once, however often it was selected.
  const int views = static_cast<int>(edit(first).editText.size() + edit(second).editText.size());
  // Only one layer is selected now, yet the views of both are counted: a layer that loses the
  // selection stays subscribed and ignores the picks. If selecting subscribed again, the ten
  // selections above would push the count past this number.
  EXPECT_EQ(editor->textColorPicker->onValueChanged.handlerCount(), views);
  EXPECT_LE(subscribed, views);
}

TEST_F(ColorPickerBindingTest, TheOpacitySliderFadesTheSelectedLayerWhileTheColourPanelIsFullyShown) {
  editor->FontColorPopup->setActive(true);
  auto& group = *editor->FontColorPopup->getComponent<CanvasGroup>();
  Slider& slider = opacitySlider();

  // No group alpha is set before this, so the step relies on the panel being fully shown once it
  // is active.
  slider.setValue(0.4f);
  for (std::size_t j = 0; j < 3; ++j) EXPECT_FLOAT_EQ(view(second, j).color().a, 0.4f) << j;
  EXPECT_EQ(view(second, 3).color().a, 0.0f);  // the transparent view has no slider
  EXPECT_EQ(view(first, 0).color().a, 1.0f);

  // At half alpha the panel no longer counts as fully shown, so the move to 0.8 is ignored and the
  // view keeps the 0.4 from before.
  group.setAlpha(0.5f);
  slider.setValue(0.8f);
  EXPECT_FLOAT_EQ(view(second, 0).color().a, 0.4f);
}

TEST_F(ColorPickerBindingTest, TagsTakeTheEditorsPickersWhenShown) {
  Node& holder = at("/EditingScreen/CaptureObject").createChild("holder");
  // The holder is inactive while the bindings are added, so their tags are set before they first
  // become active. The pickers are looked up by tag, and a tag that matches neither picker leaves
  // both fields null.
  holder.setActive(false);
  auto& text = holder.addComponent<ColorPickerBinding>();
  text.tag = "TextBG";
  Node& other = holder.createChild("other");
  auto& shadow = other.addComponent<ColorPickerBinding>();
  shadow.tag = "ShadowPicker";
  auto& none = other.addComponent<ColorPickerBinding>();
  none.tag = "WatermarkText";
  holder.setActive(true);
  EXPECT_EQ(text.picker, editor->textColorPicker);
  EXPECT_EQ(text.shadowPicker, nullptr);
  EXPECT_EQ(shadow.shadowPicker, editor->shadowPicker);
  EXPECT_EQ(shadow.picker, nullptr);
  EXPECT_EQ(none.picker, nullptr);
  EXPECT_EQ(none.shadowPicker, nullptr);
}

// A binding outside editing-canvas mode, on an image view, in a small scene of its own.
constexpr const char* kPlainScene = R"(
<screen>
  <node name="Picker"><ColorPicker/></node>
  <node name="Picker1"><ColorPicker/></node>
  <node name="Slider"><Slider minValue="0" maxValue="1" value="1"/></node>
  <node name="Background"><ImageView color="#00000080"/></node>
  <node name="Swatch">
    <ImageView color="#FFFFFF80"/>
    <ColorPickerBinding isImage="true" pickerRenderer="." bgRenderer="/Background" picker="/Picker"
                        opacitySlider="/Slider"/>
  </node>
</screen>)";

TEST_F(EditorScene, APlainBindingFollowsItsPickerWhateverTheTagAndItsSlider) {
  ScreenLoader(scene, LETROVA_SOURCE_DIR).loadText(kPlainScene, scene.root());
  auto& binding = *at("/Swatch").getComponent<ColorPickerBinding>();
  binding.SettingPicker();
  // Outside editing mode the tag is not consulted, so a pick made under "ShadowPicker" still
  // recolours the swatch. Its alpha stays at hex 80, which is 128 / 255, and the background is not
  // touched.
  layerCreator::context(scene).clickedButton = "ShadowPicker";
  at("/Picker").getComponent<ColorPicker>()->setColor(kRed);
  EXPECT_EQ(binding.pickerRenderer->color(), (Color{1, 0, 0, 128 / 255.0f}));
  EXPECT_EQ(at("/Background").getComponent<ImageView>()->color(), Color::fromBytes(0, 0, 0, 128));

  at("/Slider").getComponent<Slider>()->setValue(0.25f);
  EXPECT_FLOAT_EQ(binding.pickerRenderer->color().a, 0.25f);
  layerCreator::context(scene).clickedButton.clear();
}

TEST_F(EditorScene, AnImageBindingInEditingModeRecoloursTheBackgroundForItsTag) {
  ScreenLoader(scene, LETROVA_SOURCE_DIR).loadText(kPlainScene, scene.root());
  auto& binding = *at("/Swatch").getComponent<ColorPickerBinding>();
  // With this flag set, the clicked button's tag decides what a pick does. Under "BGColor" it goes
  // to the background, which takes the picker's alpha of 1 as well, while the swatch stays white.
  binding.isWatermark = true;
  binding.SettingPicker();
  layerCreator::context(scene).clickedButton = "BGColor";
  at("/Picker").getComponent<ColorPicker>()->setColor(kGreen);
  EXPECT_EQ(at("/Background").getComponent<ImageView>()->color(), kGreen);  // opaque
  EXPECT_EQ(binding.pickerRenderer->color(), (Color{1, 1, 1, 128 / 255.0f}));

  // The second picker acts for the text colour tag only.
  binding.picker1 = at("/Picker1").getComponent<ColorPicker>();
  // The second picker was assigned after the first call, so the binding has to be set up again to
  // listen to it.
  binding.SettingPicker();
  at("/Picker1").getComponent<ColorPicker>()->setColor(kRed);
  EXPECT_EQ(at("/Background").getComponent<ImageView>()->color(), kGreen);
  layerCreator::context(scene).clickedButton = "TextColor";
  // Under "TextColor" the second picker colours the swatch, not the background, and the swatch's
  // alpha of 128 / 255 is kept.
  at("/Picker1").getComponent<ColorPicker>()->setColor(Color{0, 0, 1, 1});
  EXPECT_EQ(binding.pickerRenderer->color(), (Color{0, 0, 1, 128 / 255.0f}));

  // Released, the binding ignores both pickers.
  binding.setNullPicker();
  // The tag is still "TextColor", under which the second picker worked a moment ago, so the
  // unchanged blue is due to the release and not to the tag.
  at("/Picker").getComponent<ColorPicker>()->setColor(kRed);
  at("/Picker1").getComponent<ColorPicker>()->setColor(kGreen);
  EXPECT_EQ(binding.pickerRenderer->color(), (Color{0, 0, 1, 128 / 255.0f}));
  layerCreator::context(scene).clickedButton.clear();
}

}  // namespace
}  // namespace letrova::test
