// The style panel's outline and arc on the selected layer, their read-back, and the outline in the creation
// document record.

#include "text/StylePanelController.h"

#include <gtest/gtest.h>

#include "tests/canvas/EditorScene.h"
#include "text/ArcText.h"
#include "text/LetterStyles.h"
#include "text/OutlineRecord.h"

namespace letrova::test {
namespace {

// Runs the outline and arc setters and sliders against layers made by addText, then checks the
// text views, the slider values and the style button colours. Edits go to the selected layer, and
// a slider or button catches up with another layer when the panel is shown again or a frame runs.
// The last test takes the outline through a TextDetails record and back onto a fresh layer.
class StylePanelTest : public EditorScene {
 protected:
  // Shows the screen before looking the component up. It runs no frame, so a test that relies on
  // one has to run it itself.
  StylePanelController& panel() {
    editor->TextEditScreen->setActive(true);
    return *at("/EditingScreen/Overlays/Panels/TextEditScreen/StyleControls").getComponent<StylePanelController>();
  }
  // The view's node must carry an ArcText, since the lookup is dereferenced directly.
  static float arcOf(const TextView& v) { return v.node().getComponent<ArcText>()->arcAngle(); }
};

TEST_F(StylePanelTest, TheOutlineGoesOnTheVisibleViewsAndTheArcOnEveryView) {
  Node& layer = addText("Styled");
  StylePanelController& style = panel();
  style.setOutlineWidth(4.0f);
  style.setOutlineColor(Color{0, 0, 1, 1});
  style.setArcAngle(-90.0f);
  for (const Ref<TextView>& v : edit(layer).editText) {
    EXPECT_FLOAT_EQ(v->outlineWidth(), 4.0f) << v->node().path();
    EXPECT_EQ(v->outlineColor(), (Color{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(arcOf(*v), -90.0f);
  }
  for (const Ref<TextView>& v : edit(layer).editTextForMask) {
    EXPECT_FLOAT_EQ(v->outlineWidth(), 0.0f) << "a pattern fills the letters, not their outline";
    EXPECT_FLOAT_EQ(arcOf(*v), -90.0f) << "the pattern bends with the text";
  }
}

TEST_F(StylePanelTest, TheSlidersReadTheSelectedLayerBackAndDriveIt) {
  Node& first = addText("First");
  panel().setArcAngle(60.0f);
  panel().setOutlineWidth(3.0f);
  // Shutting the screen makes the panel() call below a fresh showing on the second layer, whose
  // expected 0 and 0 differ from the first layer's 60 and 3.
  editor->TextEditScreen->setActive(false);
  Node& second = addText("Second");

  StylePanelController& style = panel();
  EXPECT_FLOAT_EQ(style.arcAngleSlider->value(), 0.0f) << "the new layer is straight";
  EXPECT_FLOAT_EQ(style.outlineWidthSlider->value(), 0.0f);
  style.arcAngleSlider->setValue(200.0f);  // dragging: the bound call bends the text as the value moves
  EXPECT_FLOAT_EQ(arcOf(view(second, 0)), 200.0f);
  EXPECT_FLOAT_EQ(arcOf(view(first, 0)), 60.0f);

  // The first layer selected while the panel shows: the next frame reads it back.
  selection().resetBoxLayer(1, true, true, true);
  scene.runBeforeFirstFrame();
  scene.runFrame();
  EXPECT_FLOAT_EQ(style.arcAngleSlider->value(), 60.0f);
  EXPECT_FLOAT_EQ(style.outlineWidthSlider->value(), 3.0f);
  EXPECT_FLOAT_EQ(arcOf(view(second, 0)), 200.0f) << "reading back does not reach the other layer";
}

// Each letter style button shows whether the selected layer has that style, after the button and after another
// layer is selected.
TEST_F(StylePanelTest, TheLetterStyleButtonsShowTheSelectedLayersStyles) {
  Node& plain = addText("Plain");
  addText("Styled");
  StylePanelController& style = panel();
  // One digit per button in the order bold, italic, caps, underline, so bold with caps reads
  // "1010". A button in neither colour gives '?', which matches no expected string.
  const auto shown = [&style] {
    std::string out;
    for (const Ref<Graphic>& button : {style.boldButton, style.italicButton, style.capsButton, style.underlineButton})
      out += button->color() == style.onColor ? '1' : (button->color() == style.offColor ? '0' : '?');
    return out;
  };
  // Sends the command word straight to LetterStyles, then runs a frame so that the buttons can
  // take up the new state before shown() reads them.
  const auto press = [this](const char* word) {
    editor->part<LetterStyles>().setAlignment(word);
    scene.runFrame();
  };
  scene.runBeforeFirstFrame();
  scene.runFrame();
  EXPECT_EQ(shown(), "0000");
  // The steps build on each other: from "1111", Bold clears only the first digit to "0111", then
  // Caps leaves "0101". Switching off in a different order from switching on shows that each style
  // toggles alone.
  const std::pair<const char*, const char*> steps[] = {
      {"Bold", "1000"}, {"Incline", "1100"}, {"Caps", "1110"}, {"Underline", "1111"},
      {"Bold", "0111"}, {"Caps", "0101"},   {"Incline", "0001"}, {"Underline", "0000"},
  };
  for (const auto& [word, after] : steps) {
    press(word);
    EXPECT_EQ(shown(), after) << "after " << word;
  }
  // Brings the styled layer from "0000" to "1010", so the "0000" expected below can only come from
  // the plain layer.
  press("Bold");
  press("Caps");
  selection().resetBoxLayer(plain.siblingIndex(), true, true, true);
  scene.runFrame();
  EXPECT_EQ(shown(), "0000") << "the plain layer";
}

TEST_F(StylePanelTest, TheDocumentRecordKeepsTheOutlineOnlyWhenThereIsOne) {
  Node& layer = addText("Kept");
  TextDetails details;
  // Filled beforehand so the check proves that writeOutline clears an old width, not merely that
  // it skips writing one.
  details.outlineWidth = "stale";
  writeOutline(edit(layer), details);
  EXPECT_FALSE(details.outlineWidth.has_value()) << "no outline: the record keeps its plain form";
  EXPECT_FALSE(details.outlineColor.has_value());

  panel().setOutlineWidth(2.5f);
  panel().setOutlineColor(Color{1, 0, 0, 1});
  writeOutline(edit(layer), details);
  EXPECT_EQ(details.outlineWidth, "2.5");
  EXPECT_EQ(details.outlineColor, "FF0000FF");

  Node& rebuilt = addText("Kept");
  applyOutline(details, edit(rebuilt));
  for (const Ref<TextView>& v : edit(rebuilt).editText) {
    EXPECT_FLOAT_EQ(v->outlineWidth(), 2.5f);
    EXPECT_EQ(v->outlineColor(), (Color{1, 0, 0, 1}));
  }
  // A width that is not a number leaves a layer as it is.
  Node& other = addText("Other");
  // The colour still holds "FF0000FF" from above, so the width is the only unreadable part, and
  // the expected 0 is the new layer's own width.
  details.outlineWidth = "wide";
  applyOutline(details, edit(other));
  EXPECT_FLOAT_EQ(view(other, 0).outlineWidth(), 0.0f);
}

}  // namespace
}  // namespace letrova::test
