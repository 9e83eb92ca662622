// Dragging, tapping and pinching the layers of the real editing screen, through the app's touch input.

#include <gtest/gtest.h>

#include "canvas/TextElementLayer.h"
#include "gestures/DragNMove.h"
#include "platform/controls/Toggle.h"
#include "platform/controls/ToggleGroup.h"  // Toggle.h uses it inline
#include "tests/gestures/EditorApp.h"

namespace letrova::test {
namespace {

TEST(LayerGesturesTest, ADragMovesTheLayerByScreenPixelsOverTheScaleFactor) {
  struct Case {
    Vec2 screen;
    float scale;
  };
  // The same drag of 100 by -60 pixels is worth 100, 50 and 200 units across, and -60, -30 and
  // -120 up, at the three scale factors.
  for (const Case& c : {Case{{1080, 1920}, 1.0f}, Case{{2160, 3840}, 2.0f}, Case{{540, 960}, 0.5f}}) {
    SCOPED_TRACE(testing::Message() << "scale factor " << c.scale);
    EditorApp editor(c.screen);
    // Checked first, since the expected distances below divide by this factor.
    ASSERT_FLOAT_EQ(editor.app.scaleFactor(), c.scale);
    Node& layer = editor.typeLayer("Sophia");
    const Vec2 before = layer.anchoredPosition();
    // Alt held: the pointer's movement alone, without snapping.
    editor.drag(layer, {100.0f, -60.0f}, 10, kAltModifier);
    EXPECT_NEAR(layer.anchoredPosition().x - before.x, 100.0f / c.scale, 1e-3f);
    EXPECT_NEAR(layer.anchoredPosition().y - before.y, -60.0f / c.scale, 1e-3f);
  }
}

TEST(LayerGesturesTest, ADragOnAnUnselectedLayerSelectsItFirstThenMovesIt) {
  EditorApp editor;
  Node& sophia = editor.typeLayer("Sophia");
  // Sophia is moved out of the way so that Liam, added on top, cannot cover it and take the later
  // touch.
  editor.drag(sophia, {0.0f, 400.0f});
  Node& liam = editor.typeLayer("Liam");
  ASSERT_EQ(editor.selectedLayer(), &liam) << "a new text layer is selected";
  // Both positions are taken after the setup drag, so the comparisons below measure the second
  // drag alone.
  const Vec2 liamAt = liam.anchoredPosition();
  const Vec2 sophiaAt = sophia.anchoredPosition();

  editor.drag(sophia, {-150.0f, 0.0f});
  EXPECT_EQ(editor.selectedLayer(), &sophia);
  EXPECT_TRUE(EditorApp::handlesShown(sophia));
  EXPECT_FALSE(EditorApp::handlesShown(liam));
  // No Alt is held, so snapping is active; the exact sum holds because the drag ends clear of the
  // snap lines.
  EXPECT_EQ(sophia.anchoredPosition(), (sophiaAt + Vec2{-150.0f, 0.0f}));
  EXPECT_EQ(liam.anchoredPosition(), liamAt) << "only the dragged layer moves";
  EXPECT_TRUE(editor.editor->bottomButtons->activeSelf()) << "a text layer is selected with its tool bar";
}

TEST(LayerGesturesTest, ATapSelectsATextLayerWithItsToolsAndAnImageLayerQuietly) {
  EditorApp editor;
  Node& sticker = editor.addSticker(0.0f, 300.0f);
  Node& text = editor.typeLayer("Mia");
  // The popup is opened after both layers are made, so what happens to it comes from the taps: the
  // first must leave it, the second close it.
  editor.at("/EditingScreen/Overlays/Panels/FontColorPopup").setActive(true);

  editor.tap(sticker);
  EXPECT_EQ(editor.selectedLayer(), &sticker);
  EXPECT_TRUE(EditorApp::handlesShown(sticker));
  EXPECT_FALSE(EditorApp::handlesShown(text));
  EXPECT_FALSE(editor.editor->bottomButtons->activeSelf()) << "a tap on an image layer hides the tool bar";
  EXPECT_TRUE(editor.at("/EditingScreen/Overlays/Panels/FontColorPopup").activeSelf()) << "and leaves the panels";

  editor.tap(text);
  EXPECT_EQ(editor.selectedLayer(), &text);
  EXPECT_TRUE(editor.editor->bottomButtons->activeSelf());
  EXPECT_FALSE(editor.at("/EditingScreen/Overlays/Panels/FontColorPopup").activeSelf()) << "panels closed";

  // A tap on the empty canvas deselects; a tap selects again.
  editor.tap(Vec2{540.0f, 700.0f});
  EXPECT_FALSE(EditorApp::handlesShown(text));
  editor.tap(text);
  EXPECT_TRUE(EditorApp::handlesShown(text));
}

TEST(LayerGesturesTest, AfterTheLayerPanelWasOpenedATapOnALayerOrItsRowSelectsIt) {
  EditorApp editor;
  Node& sophia = editor.typeLayer("Sophia");
  editor.drag(sophia, {0.0f, -300.0f});
  Node& liam = editor.typeLayer("Liam");
  Toggle& panel = *editor.editor->layerToggle;
  editor.tap(panel.node());
  ASSERT_TRUE(panel.isOn());
  EXPECT_FALSE(EditorApp::handlesShown(liam)) << "opening the panel deselects every layer";

  // The row of the older layer, in the open panel.
  Node& row = *sophia.getComponent<objectEdit>()->targetScrolObct;
  editor.tap(row);
  EXPECT_EQ(editor.selectedLayer(), &sophia);
  EXPECT_TRUE(EditorApp::handlesShown(sophia));
  EXPECT_TRUE(panel.isOn()) << "the panel stays open";

  editor.tap(panel.node());
  ASSERT_FALSE(panel.isOn());
  // The panel goes on and off once more, so the tap on Liam lands on the canvas with the panel
  // closed after a reopening.
  editor.tap(panel.node());
  editor.tap(panel.node());
  editor.tap(liam);
  EXPECT_EQ(editor.selectedLayer(), &liam);
  EXPECT_TRUE(EditorApp::handlesShown(liam));
  EXPECT_FALSE(EditorApp::handlesShown(sophia));
}

TEST(LayerGesturesTest, APinchScalesTheSelectedLayerWithinItsLimits) {
  // Factor 5 asks for scale 5 and is held at 3; 0.1 is held at 0.25. Even at factor 5 the fingers
  // stay on the 1080 pixel wide screen, ending 500 pixels either side of 540, at x 40 and 1040.
  struct Case {
    float factor;
    float scale;
  };
  // Twice the distance doubles; the scale never passes 3 nor falls below 0.25.
  for (const Case& c : {Case{2.0f, 2.0f}, Case{0.5f, 0.5f}, Case{5.0f, 3.0f}, Case{0.1f, 0.25f}}) {
    SCOPED_TRACE(testing::Message() << "factor " << c.factor);
    EditorApp editor;
    Node& other = editor.typeLayer("Other");
    editor.drag(other, {0.0f, 350.0f});
    Node& layer = editor.typeLayer("Sophia");
    const Vec2 at = layer.anchoredPosition();
    // The fingers go down away from the layer, on the empty canvas: the pinch acts on the selected layer.
    editor.pinch({540.0f, 650.0f}, c.factor);
    EXPECT_NEAR(layer.localScale().x, c.scale, 1e-4f);
    EXPECT_NEAR(layer.localScale().y, c.scale, 1e-4f);
    EXPECT_EQ(other.localScale(), (Vec3{1, 1, 1})) << "only the selected layer";
    EXPECT_EQ(layer.anchoredPosition(), at);
  }
}

TEST(LayerGesturesTest, APinchStartsFromTheScaleTheLayerHasAndNeedsASelectedLayer) {
  EditorApp editor;
  Node& layer = editor.typeLayer("Sophia");
  editor.pinch({540.0f, 650.0f}, 2.0f);
  // Starting again from 1 would give 0.75; carrying on from the doubled layer gives 2 x 0.75 =
  // 1.5.
  editor.pinch({540.0f, 650.0f}, 0.75f);
  EXPECT_NEAR(layer.localScale().x, 1.5f, 1e-4f) << "the second pinch scales the doubled layer";

  // The selected layer removed: the selection counts as none and a pinch does nothing.
  layer.getComponent<objectEdit>()->closeBtn();
  editor.frames(1);
  // The sticker is added without being selected, so there is a layer the pinch could wrongly scale
  // while the selection is empty.
  Node& sticker = editor.addSticker(0.0f, 0.0f);
  ASSERT_EQ(editor.selectedLayer(), nullptr);
  editor.pinch({540.0f, 650.0f}, 2.0f);
  EXPECT_EQ(sticker.localScale(), (Vec3{1, 1, 1}));
}

// The photo crop screen over the editor takes the pinch for the photo: the selected layer below keeps its scale.
TEST(LayerGesturesTest, APinchOnTheCropScreenLeavesTheSelectedLayerAlone) {
  EditorApp editor;
  Node& layer = editor.typeLayer("Sophia");
  ASSERT_EQ(editor.selectedLayer(), &layer);
  editor.editor->cropScreen->setActive(true);
  // Same fingers, same spot and same factor as the pinch further down, so the crop screen being
  // active is what separates the two results.
  editor.pinch({540.0f, 650.0f}, 2.0f);
  EXPECT_EQ(layer.localScale(), (Vec3{1, 1, 1}));
  editor.editor->cropScreen->setActive(false);
  editor.pinch({540.0f, 650.0f}, 2.0f);
  EXPECT_NEAR(layer.localScale().x, 2.0f, 1e-4f) << "back in the editor the pinch is the layer's";
}

TEST(LayerGesturesTest, TheEditorGoesIdleWhenTheHandLetsGo) {
  EditorApp editor;
  Node& layer = editor.typeLayer("Sophia");
  editor.drag(layer, {50.0f, 0.0f});
  editor.pinch({540.0f, 650.0f}, 1.5f);
  // Frames for whatever the release left to do; after them a request for another frame would mean
  // something still runs.
  editor.frames(3);
  EXPECT_FALSE(editor.app.needsFrame()) << "no handler, fit or caret keeps frames coming";
  // The popup opens with its input field focused, so a caret that kept asking for frames would
  // show up here.
  editor.layerOps().setPopup();
  editor.frames(3);
  EXPECT_FALSE(editor.app.needsFrame()) << "not with the popup's caret shown either";
}

}  // namespace
}  // namespace letrova::test
