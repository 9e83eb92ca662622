// The small behaviours of the screens: the press event, the reordering animation, the editor's keyboard
// shortcuts and the text popup as a keyboard user meets it.

#include <gtest/gtest.h>

#include "canvas/TextElementLayer.h"
#include "gestures/ArtMovingAnim.h"
#include "gestures/ButtonClick.h"
#include "platform/controls/InputField.h"
#include "platform/controls/Slider.h"
#include "platform/controls/Toggle.h"
#include "platform/controls/ToggleGroup.h"  // Toggle.h uses it inline
#include "platform/scene/SceneError.h"
#include "tests/gestures/EditorApp.h"

namespace letrova::test {
namespace {

// The names come back in child order, so comparing two lists checks the sibling order as well as
// which children exist.
std::vector<std::string> childNames(const Node& parent) {
  std::vector<std::string> names;
  for (const Node* c : parent.children()) names.push_back(c->name());
  return names;
}

// The touch goes through the app's input and reaches the component by hit testing, which is why
// the node is given a size and made a raycast target. The counter separates three sources: the
// press adds one, the release adds none, and a direct fire() adds one without any touch.
TEST(SmallBehavioursTest, APressFiresTheEventAndCodeMayFireItToo) {
  App app;
  app.registry().registerComponent<ButtonClick>("ButtonClick");
  Node& node = app.root().createChild("tab");
  node.setSizeDelta({200.0f, 200.0f});
  node.setRaycastTarget(true);
  auto& press = node.addComponent<ButtonClick>();
  int fired = 0;
  press.test_Event.subscribe([&fired] { ++fired; });
  app.input().pointerDown(0, {540.0f, 960.0f});
  app.step();
  EXPECT_EQ(fired, 1) << "on the press, before any release";
  app.input().pointerUp(0, {540.0f, 960.0f});
  app.step();
  EXPECT_EQ(fired, 1);
  press.test_Event.fire();
  EXPECT_EQ(fired, 2);
}

// setAnim(i) sends item i to the end and leaves the spacer in the place it had. From item0, item1,
// spacer, setAnim(1) gives item0, spacer, item1, and setAnim(0) gives spacer, item1, item0.
// resetAnim puts the items back in animNodes order with the spacer last.
TEST(SmallBehavioursTest, TheAnimationMovesAnItemToTheEndAndResetsTheOrder) {
  App app;
  app.registry().registerComponent<ArtMovingAnim>("ArtMovingAnim");
  Node& parent = app.root().createChild("row");
  Node& spacer = parent.createChild("spacer");
  Node& a = parent.createChild("item0");
  Node& b = parent.createChild("item1");
  auto& anim = parent.addComponent<ArtMovingAnim>();
  anim.animNodes = {NodeRef(a), NodeRef(b)};
  anim.spacer = spacer;
  struct Step {
    int count;  // -1: resetAnim
    std::vector<std::string> order;
  };
  // All steps work on the same row, so each starts from the order the previous one left. A reset
  // stands before each setAnim to give it the same starting order, and the first reset also moves
  // the spacer from the front, where it was created, to the end.
  const std::vector<Step> steps = {
      {-1, {"item0", "item1", "spacer"}}, {1, {"item0", "spacer", "item1"}},  {-1, {"item0", "item1", "spacer"}},
      {0, {"spacer", "item1", "item0"}},  {-1, {"item0", "item1", "spacer"}},
  };
  for (const Step& s : steps) {
    if (s.count < 0) {
      anim.resetAnim();
    } else {
      anim.setAnim(s.count);
    }
    EXPECT_EQ(childNames(parent), s.order) << "after " << s.count;
  }
  // animNodes holds two items, so 2 is the first index out of range. It must raise an error and
  // not pick a node.
  EXPECT_THROW(anim.setAnim(2), SceneError);
}

TEST(SmallBehavioursTest, DeleteRemovesTheSelectedLayerAndItsRow) {
  EditorApp editor;
  Node& sophia = editor.typeLayer("Sophia");
  editor.drag(sophia, {0.0f, 300.0f});
  Node& liam = editor.typeLayer("Liam");
  editor.tap(sophia);
  // Delete acts on the selection, so the test stops here if the tap did not pick Sophia. Otherwise
  // the later checks would fail for a misleading reason.
  ASSERT_EQ(editor.selectedLayer(), &sophia);

  editor.app.input().keyDown(Key::Delete);
  editor.frames(1);
  // The layer list is compared by node address. The sophia reference must not be used from here
  // on, since its node has been removed.
  ASSERT_EQ(editor.layers(), std::vector<Node*>{&liam});
  // The list holds every child of the scroller, so a row left behind by the deleted layer would
  // fail here.
  EXPECT_EQ(childNames(*editor.editor->textElementInScrollerParent), std::vector<std::string>{"Liam_Element"});
  EXPECT_FALSE(editor.editor->bottomButtons->activeSelf()) << "as the close handle does";

  // Nothing is selected now (Liam shows no handles): Delete removes nothing.
  editor.app.input().keyDown(Key::Delete);
  editor.frames(1);
  EXPECT_EQ(editor.layers(), std::vector<Node*>{&liam});
}

// All three surfaces are opened first, then each Escape must close exactly one. The checks after a
// press look at the surface that went and at the next one that must still be open, so a press that
// closes two at once is caught.
TEST(SmallBehavioursTest, EscapeClosesThePopupThenTheLayerPanelThenThePanels) {
  EditorApp editor;
  editor.typeLayer("Sophia");
  Node& colours = editor.at("/EditingScreen/Overlays/Panels/FontColorPopup");
  colours.setActive(true);
  editor.tap(editor.editor->layerToggle->node());
  editor.layerOps().setPopup();
  editor.frames(1);
  const auto escape = [&] {
    editor.app.input().keyDown(Key::Escape);
    editor.frames(1);
  };
  escape();
  EXPECT_FALSE(editor.editor->editPopup->activeSelf());
  EXPECT_TRUE(editor.editor->layerToggle->isOn());
  escape();
  EXPECT_FALSE(editor.editor->layerToggle->isOn());
  EXPECT_TRUE(colours.activeSelf());
  escape();
  EXPECT_FALSE(colours.activeSelf());
  escape();  // nothing left open: nothing happens
  // The typed layer must survive all four presses: Escape closes surfaces and never deletes work.
  EXPECT_EQ(editor.layers().size(), 1u);
}

TEST(SmallBehavioursTest, TheTextPopupOpensReadyForTypingAndEnterConfirms) {
  EditorApp editor;
  editor.layerOps().setPopup();
  InputField* field = InputField::focused(editor.app.scene());
  ASSERT_EQ(field, editor.editor->inputTxt.get()) << "the popup's field has the focus without a tap";
  Node* caret = field->caret.get();
  ASSERT_NE(caret, nullptr);
  EXPECT_TRUE(caret->activeInHierarchy()) << "the caret shows where typing goes";
  field->insertText("Noah");
  // The result tells whether a focused field took the key, so a lost focus shows up here and not
  // as a missing layer.
  ASSERT_TRUE(InputField::pressKeyOnFocused(editor.app.scene(), Key::Enter));
  ASSERT_EQ(editor.layers().size(), 1u) << "Enter confirms like OK";
  EXPECT_EQ(editor.layers().front()->name(), "Noah");
  EXPECT_FALSE(editor.editor->editPopup->activeSelf());

  // Editing the layer's text from its edit handle: the field shows the text, Enter applies the new one, and the
  // layer's row follows.
  editor.layerOps().editText();
  ASSERT_EQ(InputField::focused(editor.app.scene()), editor.editor->inputTxt.get());
  EXPECT_EQ(field->text(), "Noah");
  // typeText replaces the whole text, while insertText adds at the caret. With insertText the
  // field would hold "Noah" twice.
  field->typeText("Noah James");
  InputField::pressKeyOnFocused(editor.app.scene(), Key::Enter);
  Node& layer = *editor.layers().front();
  EXPECT_EQ(layer.getComponent<objectEdit>()->editText[0]->text(), "Noah James");
  // The row keeps its own text view, separate from the layer's, so it has to be checked on its
  // own. It is reached through the layer's targetScrolObct.
  auto* row = layer.getComponent<objectEdit>()->targetScrolObct->getComponent<TextElementLayer>();
  EXPECT_EQ(row->editText->text(), "Noah James") << "the layer's row shows the edited text";
}

TEST(SmallBehavioursTest, TheSelectionFrameFollowsTheTextSize) {
  EditorApp editor;
  Node& layer = editor.typeLayer("Al");
  TextView& text = *layer.getComponent<objectEdit>()->editText[0];
  const float shortWidth = layer.size().x;
  EXPECT_GE(shortWidth, text.preferredWidth());

  editor.layerOps().editText();
  // This replaces "Al" with the long text, and the edit is confirmed through the button's
  // operation instead of Enter.
  InputField::focused(editor.app.scene())->typeText("Alexandra Rose Catherine");
  editor.layerOps().editTextOkBtnClick();
  // The width is read after a frame, once the layer has been resized to the new text.
  editor.frames(1);
  const float longWidth = layer.size().x;
  EXPECT_GT(text.preferredWidth(), 760.0f) << "longer than the prototype's frame";
  EXPECT_GE(longWidth, text.preferredWidth()) << "the frame holds the whole text";
  // The lower bound alone would also pass for a huge fixed frame. The upper bound makes the width
  // depend on the text.
  EXPECT_LT(longWidth, text.preferredWidth() + 200.0f) << "and fits it";
  Node& frameTop = *layer.find("Handles/Top");
  EXPECT_FLOAT_EQ(frameTop.size().x, longWidth) << "the frame's lines stretch with the layer";

  // A bigger font makes a bigger frame, without an edit.
  text.setFontSize(200);
  editor.frames(1);
  EXPECT_GT(layer.size().x, longWidth);
}

TEST(SmallBehavioursTest, TheOpacitySliderFadesPerLetterText) {
  EditorApp editor;
  Node& layer = editor.typeLayer("Sophia");
  editor.tap(editor.at("/EditingScreen/bottomButtons/Color"));
  editor.tap(editor.at("/EditingScreen/Overlays/Panels/FontColorPopup/ColourSets/Content/colorButton"));
  editor.at("/EditingScreen/Overlays/Panels/FontColorPopup/OpacitySlider").getComponent<Slider>()->setValue(0.3f);
  editor.frames(1);
  // No copy of the text stays more opaque than the slider says: the transparent glow copy stays transparent
  // instead of covering the faded text in opaque white.
  for (const Ref<TextView>& view : layer.getComponent<objectEdit>()->editText) {
    // Only an upper limit is checked, because copies may be more transparent than the slider
    // value. The small margin absorbs float rounding.
    EXPECT_LE(view->color().a, 0.3f + 1e-6f) << view->node().path();
  }
  // The main copy must have exactly the slider's opacity, or the loop above would also pass with
  // every copy invisible.
  EXPECT_FLOAT_EQ(layer.getComponent<objectEdit>()->editText[0]->color().a, 0.3f);
}

}  // namespace
}  // namespace letrova::test
