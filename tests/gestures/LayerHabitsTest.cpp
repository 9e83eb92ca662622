// What a user of any editor expects around the layers, on the real screens: snapping while dragging and turning
// (Alt turns it off), lock, hide, duplicate, copy and paste, nudging with the arrows and Tab to the next layer,
// each undoable.

#include <gtest/gtest.h>

#include "canvas/LayerCopies.h"
#include "canvas/TextElementLayer.h"
#include "canvas/UndoHistory.h"
#include "gestures/DragNMove.h"
#include "gestures/Snapping.h"
#include "platform/controls/Toggle.h"
#include "platform/controls/ToggleGroup.h"  // Toggle.h uses it inline
#include "platform/views/TextView.h"
#include "shell/ScreenSwitching.h"
#include "tests/gestures/EditorApp.h"

namespace letrova::test {
namespace {

// Both helpers dereference without a check: the node must carry an objectEdit, and its row must
// exist.
objectEdit& edit(Node& layer) { return *layer.getComponent<objectEdit>(); }
Node& rowOf(Node& layer) { return *edit(layer).targetScrolObct; }
// Keys go in as a key-down without a release; one frame follows, so a test can check the result as
// soon as this returns.
void press(EditorApp& editor, KeyPress key) {
  editor.app.input().keyDown(key);
  editor.frames(1);
}
UndoHistory& history(EditorApp& editor) { return editor.editor->part<UndoHistory>(); }

TEST(SnappingTest, ABoxSnapsItsNearestLineWithinTheDistanceAlongEachAxisOnItsOwn) {
  SnapTargets targets;
  targets.addBox({0, 0, 1000, 800});  // lines at x 0, 500, 1000 and y 0, 400, 800
  struct Case {
    Rect box;
    Vec2 shift;
    std::optional<float> guideX, guideY;
  };
  // Along each axis a box offers three lines: near edge, middle and far edge. The box at 495, 8
  // wide, has 495, 499 and 503, which are 5, 1 and 3 from 500, so the middle wins with a shift of
  // 1. The box at -6, 793 moves 6 to x 0, and its top, 797, moves 3 to y 800.
  const std::vector<Case> cases = {
      {{100, 100, 200, 100}, {0, 0}, std::nullopt, std::nullopt},  // nothing near
      {{297, 100, 200, 100}, {3, 0}, 500.0f, std::nullopt},        // right edge 497 onto the centre line
      {{492, 100, 200, 100}, {8, 0}, 500.0f, std::nullopt},        // 8 pixels: still snaps
      {{491, 100, 200, 100}, {0, 0}, std::nullopt, std::nullopt},  // 9: does not
      {{-6, 793, 50, 4}, {6, 3}, 0.0f, 800.0f},                    // both axes, each to its own line
      {{495, 100, 8, 10}, {1, 0}, 500.0f, std::nullopt},           // the nearest of its three lines wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "box at " << c.box.x << "," << c.box.y);
    const SnapResult r = snapBox(c.box, targets);
    EXPECT_NEAR(r.shift.x, c.shift.x, 1e-4f);
    EXPECT_NEAR(r.shift.y, c.shift.y, 1e-4f);
    EXPECT_EQ(r.guideX.has_value(), c.guideX.has_value());
    EXPECT_EQ(r.guideY.has_value(), c.guideY.has_value());
    // Presence was compared above, so a missing guide has already failed the test and here just
    // must not be dereferenced.
    if (r.guideX && c.guideX) {
      EXPECT_EQ(r.guideX->at, *c.guideX);
      // The guide reaches over the snapped box.
      EXPECT_FLOAT_EQ(r.guideX->from, c.box.y + r.shift.y - kGuideMargin);
      EXPECT_FLOAT_EQ(r.guideX->to, c.box.y + c.box.height + r.shift.y + kGuideMargin);
    }
    if (r.guideY && c.guideY) {
      EXPECT_EQ(r.guideY->at, *c.guideY);
    }
  }
}

TEST(SnappingTest, ATurnSnapsToMultiplesOfFifteenDegreesWithinThree) {
  struct Case {
    float degrees, snapped;
  };
  // 27 is exactly 3 from 30 and still snaps, 26.9 is 3.1 away and does not, and 7.5 is as far as
  // can be from a multiple. 363 becomes 360, not 0: the angle is not wrapped.
  for (const Case& c : {Case{29, 30}, Case{27, 30}, Case{26.9f, 26.9f}, Case{7.5f, 7.5f}, Case{-44, -45},
                        Case{2, 0}, Case{363, 360}, Case{20, 20}}) {
    EXPECT_FLOAT_EQ(snapAngle(c.degrees), c.snapped) << c.degrees;
  }
}

// Stickers are 200 x 200, placed by their centres relative to the canvas's centre.
TEST(LayerHabitsTest, ADraggedLayerSnapsToTheCanvasAndOtherLayersWithinEightScreenPixelsUnlessAltIsHeld) {
  struct Case {
    const char* what;
    Vec2 screen;
    float offPixels;  // how far the dragged box stops from its target, screen pixels
    bool alt;
    bool snaps;
  };
  const std::vector<Case> cases = {
      {"5 px from the centre line", {1080, 1920}, 5, false, true},
      {"9 px from it", {1080, 1920}, 9, false, false},
      {"5 px, Alt held", {1080, 1920}, 5, true, false},
      {"7 px on a half-size screen (14 units)", {540, 960}, 7, false, true},
      {"10 px on it (20 units)", {540, 960}, 10, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorApp editor(c.screen);
    // Canvas units per screen pixel: 2 on the half-size screen, whose scale factor is 0.5.
    const float units = 1.0f / editor.app.scaleFactor();
    Node& a = editor.addSticker(-300, 250);
    // Its centre onto the canvas's vertical centre line, but for offPixels.
    editor.drag(a, {(300.0f - c.offPixels * units) / units, 0.0f}, 10, c.alt ? kAltModifier : 0u);
    // The drag falls short by offPixels on the screen. On the half-size screen 7 pixels mean a
    // drag of 143, which is 286 units from -300 to -14, and the snap takes the layer on to 0; 10
    // pixels stop at -20 and stay there.
    const float expected = c.snaps ? 0.0f : -c.offPixels * units;
    EXPECT_NEAR(a.anchoredPosition().x, expected, 1e-2f);
    EXPECT_NEAR(a.anchoredPosition().y, 250.0f, 1e-2f) << "nothing to snap to along y";
  }
  EditorApp editor;
  Node& a = editor.addSticker(-300, 250);
  Node& b = editor.addSticker(350, -250);  // its left edge at x 250
  // a's right edge to 4 px short of b's left edge; its other lines are far from every target.
  editor.drag(a, {446.0f, 0.0f});
  // a's right edge starts at -200 and is dragged to 246; the 4 units left to 250 are within the
  // distance, so the centre goes to 146 + 4 = 150.
  EXPECT_NEAR(a.anchoredPosition().x, 150.0f, 1e-2f) << "a's right edge on b's left edge";
  EXPECT_EQ(b.anchoredPosition(), (Vec2{350, -250}));
}

TEST(LayerHabitsTest, TheGuideLineShowsWhereTheDragHoldsAndGoesWithIt) {
  EditorApp editor;
  Node& a = editor.addSticker(-300, 250);
  Node& vertical = editor.at("/EditingScreen/CaptureObject/SnapGuides/Vertical");
  Node& horizontal = editor.at("/EditingScreen/CaptureObject/SnapGuides/Horizontal");
  const Vec2 from = EditorApp::centreOf(a);
  const float canvasCentreX = EditorApp::centreOf(*editor.editor->videoArea).x;
  // The events are sent by hand because drag() lifts the finger before it returns, and the guide
  // has to be seen while the pointer is down.
  editor.app.input().pointerDown(9, from);
  editor.frames(1);
  editor.app.input().pointerMove(9, from + Vec2{150, 0});
  editor.frames(1);
  // From -300 this puts the centre at -3, close enough to be held at 0.
  editor.app.input().pointerMove(9, from + Vec2{297, 0});
  editor.frames(1);
  EXPECT_TRUE(DragNMove::guideShown(vertical)) << "held to the centre line";
  EXPECT_NEAR(vertical.worldPosition().x, canvasCentreX, 0.5f);
  const Rect box = screenBox(a);
  const Rect line = screenBox(vertical);
  EXPECT_NEAR(line.y, box.y - kGuideMargin, 0.5f) << "the guide reaches over the layer";
  EXPECT_NEAR(line.y + line.height, box.y + box.height + kGuideMargin, 0.5f);
  EXPECT_FALSE(DragNMove::guideShown(horizontal)) << "nothing holds along y";
  // 330 puts the centre at 30, past the 8 pixels. The layer must land there and not at 33, where
  // it would be if the 3 units of the snap had stayed in the movement.
  editor.app.input().pointerMove(9, from + Vec2{330, 0});
  editor.frames(1);
  EXPECT_FALSE(DragNMove::guideShown(vertical)) << "moved on past the distance: no longer held";
  EXPECT_NEAR(a.anchoredPosition().x, 30.0f, 1e-2f) << "the layer follows the pointer again, without lag";
  // Returning to -1 snaps again, so the release below happens with the guide showing and the layer
  // held at 0.
  editor.app.input().pointerMove(9, from + Vec2{299, 0});
  editor.frames(1);
  ASSERT_TRUE(DragNMove::guideShown(vertical));
  editor.app.input().pointerUp(9, from + Vec2{299, 0});
  editor.frames(1);
  EXPECT_FALSE(DragNMove::guideShown(vertical)) << "the guide goes with the drag";
  EXPECT_NEAR(a.anchoredPosition().x, 0.0f, 1e-2f);
}

TEST(LayerHabitsTest, TheRotateHandleSnapsToFifteenDegreeStepsUnlessAltIsHeld) {
  struct Case {
    float dx;  // half a degree a pixel
    bool alt;
    float degrees;
  };
  // At half a degree a pixel, 58 gives 29 and snaps to 30, 50 gives 25 and stays because 30 is 5
  // away, and -88 gives -44 and snaps to -45. With Alt, 58 keeps its 29.
  for (const Case& c : {Case{58, false, 30}, Case{50, false, 25}, Case{58, true, 29}, Case{-88, false, -45}}) {
    SCOPED_TRACE(testing::Message() << "dx " << c.dx << (c.alt ? " with Alt" : ""));
    EditorApp editor;
    Node& layer = editor.typeLayer("Sophia");
    editor.drag(*layer.find("Handles/Rotate"), {c.dx, 0.0f}, 20, c.alt ? kAltModifier : 0u);
    EXPECT_NEAR(layer.localEulerAngles().z, c.degrees, 1e-3f);
  }
}

TEST(LayerHabitsTest, ALockedLayerLetsTouchesThroughAndStaysPutButItsRowSelectsItAndShowsTheLock) {
  EditorApp editor;
  // Both stickers share one place, so the upper one covers the lower and a touch reaches the lower
  // one just when the upper lets it through.
  Node& below = editor.addSticker(0, 0);
  Node& locked = editor.addSticker(0, 0);
  history(editor).recordUndoStep();  // as the sticker picker's tap would
  editor.editor->layerToggle->setIsOn(true);
  editor.frames(1);
  Node& lockButton = *rowOf(locked).find("Lock");
  // Remembered as text and compared for change, so the test does not depend on which glyph stands
  // for which state.
  const std::string unlockedGlyph = lockButton.getComponent<TextView>()->text();
  editor.tap(lockButton);
  ASSERT_TRUE(edit(locked).isLocked) << "the row's lock button";
  EXPECT_NE(lockButton.getComponent<TextView>()->text(), unlockedGlyph) << "the row shows a closed lock";
  editor.editor->layerToggle->setIsOn(false);
  editor.frames(1);

  const Vec2 at = locked.anchoredPosition();
  editor.tap(locked);
  EXPECT_EQ(editor.selectedLayer(), &below) << "the tap went through to the layer below";
  editor.drag(EditorApp::centreOf(locked), {120, 0});
  EXPECT_EQ(locked.anchoredPosition(), at);
  EXPECT_NEAR(below.anchoredPosition().x, 120.0f, 1e-2f) << "the drag moved the layer below";

  rowOf(locked).getComponent<TextElementLayer>()->selectLayer();
  editor.frames(1);
  EXPECT_EQ(editor.selectedLayer(), &locked) << "its row still selects it";
  EXPECT_TRUE(EditorApp::handlesShown(locked));
  press(editor, Key::Right);
  EXPECT_EQ(locked.anchoredPosition(), at) << "nor do the arrows move it";

  // Steps come off newest first. Selecting by the row and the arrow press that moved nothing must
  // have left no step, or two undos would not get back past the lock.
  history(editor).undo();  // the drag
  history(editor).undo();  // the lock
  editor.frames(1);
  EXPECT_FALSE(edit(locked).isLocked) << "locking is an undo step";
  EXPECT_EQ(lockButton.getComponent<TextView>()->text(), unlockedGlyph) << "and the row follows the undo";
  history(editor).redo();
  editor.frames(1);
  EXPECT_TRUE(edit(locked).isLocked);
}

TEST(LayerHabitsTest, AHiddenLayerIsNotDrawnNorTouchedAndComesBackWithUndo) {
  EditorApp editor;
  Node& below = editor.addSticker(0, 0);
  Node& hidden = editor.addSticker(0, 0);
  // Records the two stickers as a step of their own, so that the single undo at the end takes back
  // the hiding and not the stickers.
  history(editor).recordUndoStep();
  editor.editor->layerToggle->setIsOn(true);
  editor.frames(1);
  editor.tap(*rowOf(hidden).find("Eye"));
  ASSERT_TRUE(edit(hidden).isHidden()) << "the row's eye button";
  EXPECT_FALSE(hidden.activeInHierarchy()) << "not drawn";
  editor.editor->layerToggle->setIsOn(false);
  editor.frames(1);
  // Same spot as the hidden sticker, which lies on top and would take the tap if it could still be
  // touched.
  editor.tap(EditorApp::centreOf(below));
  EXPECT_EQ(editor.selectedLayer(), &below);
  history(editor).undo();
  editor.frames(1);
  EXPECT_FALSE(edit(hidden).isHidden());
  EXPECT_TRUE(hidden.activeInHierarchy());
}

TEST(LayerHabitsTest, DuplicateCopiesTheSelectedLayerAboveItFortyUnitsDownAndRightAndSelectsIt) {
  EditorApp editor;
  Node& sophia = editor.typeLayer("Sophia");
  Node& liam = editor.typeLayer("Liam");
  // Moved down so that Liam, the upper layer, does not take the tap meant for Sophia.
  liam.setAnchoredPosition({0, -400});
  editor.tap(sophia);
  edit(sophia).setLocked(false);
  ASSERT_EQ(editor.selectedLayer(), &sophia);
  press(editor, Key::Duplicate);
  std::vector<Node*> layers = editor.layers();
  ASSERT_EQ(layers.size(), 3u);
  Node& copy = *layers[1];
  EXPECT_NE(&copy, &sophia);
  EXPECT_EQ(layers[0], &sophia);
  EXPECT_EQ(layers[2], &liam) << "just above the original";
  EXPECT_EQ(copy.anchoredPosition(), sophia.anchoredPosition() + Vec2(40, -40));
  EXPECT_EQ(editor.selectedLayer(), &copy);
  EXPECT_EQ(edit(copy).editText.at(0)->text(), "Sophia");
  // Rows run the other way round from layers, top layer first, so above means an index one lower.
  EXPECT_EQ(rowOf(copy).siblingIndex() + 1, rowOf(sophia).siblingIndex()) << "its row just above the original's";
  EXPECT_EQ(rowOf(copy).getComponent<TextElementLayer>()->targetObject.get(), &copy);
  EXPECT_NE(edit(copy).editText.at(0).get(), edit(sophia).editText.at(0).get()) << "views of its own";

  // The tool bar's button does the same, on the copy now selected.
  editor.tap(editor.at("/EditingScreen/bottomButtons/Duplicate"));
  EXPECT_EQ(editor.layers().size(), 4u);
  // The second copy is taken from the first, so the offsets add up: 40 + 40.
  EXPECT_EQ(editor.selectedLayer()->anchoredPosition(), sophia.anchoredPosition() + Vec2(80, -80));

  history(editor).undo();
  history(editor).undo();
  editor.frames(1);
  EXPECT_EQ(editor.layers().size(), 2u) << "each duplicate is an undo step";
}

TEST(LayerHabitsTest, ArrowsNudgeTheSelectedLayerByOneUnitOrTenWithShift) {
  EditorApp editor;
  Node& layer = editor.typeLayer("Sophia");
  const Vec2 start = layer.anchoredPosition();
  struct Case {
    KeyPress key;
    Vec2 by;
  };
  // Relative to start the layer goes to (-1, 0), (-1, 1), (9, 1), (9, -9) and (9, -10); the undo
  // below then returns it to (9, -9).
  Vec2 expected = start;
  for (const Case& c : {Case{Key::Left, {-1, 0}}, Case{Key::Up, {0, 1}}, Case{{Key::Right, kShiftModifier}, {10, 0}},
                        Case{{Key::Down, kShiftModifier}, {0, -10}}, Case{Key::Down, {0, -1}}}) {
    press(editor, c.key);
    expected += c.by;
    EXPECT_EQ(layer.anchoredPosition(), expected) << keyPressName(c.key);
  }
  history(editor).undo();
  editor.frames(1);
  EXPECT_EQ(layer.anchoredPosition(), expected - Vec2(0, -1)) << "each nudge is an undo step";
  // Clears the selection, leaving the arrow key with no layer to move.
  editor.editor->part<LayerSelection>().resetBoxLayer(0, true, false, false);
  editor.frames(1);
  const Vec2 before = layer.anchoredPosition();
  press(editor, Key::Left);
  EXPECT_EQ(layer.anchoredPosition(), before) << "nothing selected, nothing moves";
}

TEST(LayerHabitsTest, CopyAndPasteMakeALayerHereAndInTheNextCreationOpened) {
  EditorApp editor;
  Node& sophia = editor.typeLayer("Sophia");
  sophia.setAnchoredPosition({100, 200});
  press(editor, Key::Paste);
  EXPECT_EQ(editor.layers().size(), 1u) << "nothing copied yet";
  press(editor, Key::Copy);
  sophia.setLocalEulerAngles({0, 0, 5});  // after the copy: the copy keeps the layer as it was copied
  press(editor, Key::Paste);
  ASSERT_EQ(editor.layers().size(), 2u);
  Node& pasted = *editor.layers().back();
  // 40 right and 40 down, as with duplicating: 100 + 40 and 200 - 40.
  EXPECT_EQ(pasted.anchoredPosition(), (Vec2{140, 160})) << "beside its original, which is on the canvas";
  EXPECT_FLOAT_EQ(pasted.localEulerAngles().z, 0.0f);
  EXPECT_EQ(editor.selectedLayer(), &pasted);
  EXPECT_EQ(editor.editor->textElementInScrollerParent->childCount(), 2) << "with its row";
  EXPECT_EQ(rowOf(pasted).siblingIndex(), 0) << "the top layer's row comes first";

  // Another creation: the editor is left and opened anew; the clipboard stays.
  editor.editor->part<ScreenSwitching>().resetAndFreeSpace(true);
  editor.frames(1);
  editor.at("/mainScreenCanvas").setActive(false);
  editor.editor->EditingScreen->setActive(true);
  editor.editor->CaptureObject->setActive(true);
  editor.frames(1);
  ASSERT_TRUE(editor.layers().empty());
  press(editor, Key::Paste);
  ASSERT_EQ(editor.layers().size(), 1u);
  Node& there = *editor.layers()[0];
  EXPECT_EQ(edit(there).editText.at(0)->text(), "Sophia");
  // No original lies on this canvas, so the 40 unit offset is not applied.
  EXPECT_EQ(there.anchoredPosition(), (Vec2{100, 200})) << "where it was copied from";
  EXPECT_EQ(editor.selectedLayer(), &there);
}

TEST(LayerHabitsTest, TabSelectsTheNextLayerThatIsNeitherLockedNorHidden) {
  EditorApp editor;
  Node& a = editor.addSticker(-300, 0);
  Node& b = editor.addSticker(0, 0);
  Node& c = editor.addSticker(300, 0);
  Node& d = editor.addSticker(300, 300);
  edit(b).setLocked(true);
  edit(d).setHidden(true);
  // Adding stickers selects none, so the first Tab starts with no selection. From bottom to top
  // the order is a, b, c, d; b is locked and d hidden, which leaves a and c to alternate between.
  press(editor, Key::Tab);
  EXPECT_EQ(editor.selectedLayer(), &a) << "from none: the lowest";
  press(editor, Key::Tab);
  EXPECT_EQ(editor.selectedLayer(), &c) << "past the locked one";
  press(editor, Key::Tab);
  EXPECT_EQ(editor.selectedLayer(), &a) << "past the hidden one, round to the lowest";
  // Down from a, the lowest, wraps to the top: d is skipped as hidden, which gives c.
  press(editor, {Key::Tab, kShiftModifier});
  EXPECT_EQ(editor.selectedLayer(), &c) << "Shift+Tab goes down";
}

}  // namespace
}  // namespace letrova::test
