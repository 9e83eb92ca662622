// Selecting and deselecting layers (the three behaviours of resetBoxLayer), the layer panel and the tap on the
// empty canvas.

#include <gtest/gtest.h>

#include <functional>

#include "canvas/LayerHandles.h"
#include "canvas/MainAreaDetector.h"
#include "canvas/TextElementLayer.h"
#include "platform/controls/ReorderableList.h"
#include "platform/controls/Toggle.h"
#include "platform/controls/ToggleGroup.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/PointerEvent.h"
#include "text/ColorPickerBinding.h"
#include "tests/canvas/EditorScene.h"

namespace letrova::test {
namespace {

// Checks the editor's selection state on a real scene with three text layers, made anew for each
// test. A test usually puts panels, tool bar and selection into a known state, makes one selection
// call or fires one control, then reads back handle opacity, picker bindings and the editor's
// selection fields. The fields are checked apart from what is visible, because they outlive a
// deselection and later styling goes through them. Layers are addressed by sibling index, which
// starts at 1 because the base node holds place 0.
class SelectionTest : public EditorScene {
 protected:
  SelectionTest() : a(addText("A")), b(addText("B")), c(addText("C")) {}

  // Whether the layer's text views follow the editor's text colour picker.
  static bool bound(const Node& layer) {
    // One bound view is enough for true, so a false in bindings() means that none of the layer's
    // views is bound. A layer without text views gives false. Every text view must carry a
    // ColorPickerBinding, since the pointer is used unchecked.
    bool any = false;
    for (const Ref<TextView>& v : edit(layer).editText) {
      const auto* binding = v->node().getComponent<ColorPickerBinding>();
      if (binding->picker) any = true;
    }
    return any;
  }
  // The order is fixed as A, B, C and does not follow the drawing order, so expected lists stay
  // readable by layer.
  std::vector<float> handles() const { return {handleAlpha(a), handleAlpha(b), handleAlpha(c)}; }
  std::vector<bool> bindings() const { return {bound(a), bound(b), bound(c)}; }

  // Members are initialised in the order declared here, not in the order of the constructor's
  // list. This order therefore decides that A, B and C get sibling indexes 1, 2 and 3, which the
  // tests pass as plain numbers.
  Node& a;
  Node& b;
  Node& c;
};

TEST_F(SelectionTest, SelectingWithPanelsShowsOnlyThatLayerAndBindsOnlyIt) {
  // Panel and tool bar start in the opposite of the expected state, so the checks below can only
  // pass if the call changes both.
  editor->FontColorPopup->setActive(true);
  editor->bottomButtons->setActive(false);
  selection().resetBoxLayer(2, false, false, false);

  EXPECT_EQ(handles(), (std::vector<float>{0, 1, 0}));
  EXPECT_EQ(bindings(), (std::vector<bool>{false, true, false}));
  const auto* binding = view(b, 0).node().getComponent<ColorPickerBinding>();
  EXPECT_EQ(binding->picker, editor->textColorPicker);
  EXPECT_EQ(binding->shadowPicker, editor->shadowPicker);
  EXPECT_EQ(editor->selectedObjectEdit, &edit(b));
  EXPECT_EQ(editor->selectedText, edit(b).editText);
  EXPECT_TRUE(openPanels().empty());
  EXPECT_TRUE(editor->bottomButtons->activeSelf());
  // The handles are not just faded: a hidden group takes no taps.
  EXPECT_FALSE(a.getComponent<LayerHandles>()->controlButtons->interactable());
  EXPECT_TRUE(b.getComponent<LayerHandles>()->controlButtons->interactable());
}

TEST_F(SelectionTest, TheThreeBehavioursDifferInPanelsAndToolBar) {
  struct Case {
    const char* what;
    int index;
    bool isFalse, isActive, isPopupEnable;
    bool panelOpenAfter, toolBarAfter, bSelected;
  };
  // With isFalse set, the panel stays open and the tool bar ends as isPopupEnable says; without
  // it, the panel closes and the tool bar shows. For example, index 2 with true, true, false
  // selects B but hides the tool bar, while 2 with false, false, false selects B and shows it.
  const Case cases[] = {
      {"deselect all", 0, true, false, false, true, false, false},
      {"deselect all, tool bar kept", 0, true, false, true, true, true, false},
      {"quiet select (drag on an image layer)", 2, true, true, true, true, true, true},
      {"quiet select (tap on an image layer)", 2, true, true, false, true, false, true},
      {"select with panels", 2, false, false, false, false, true, true},
      {"select with panels, isActive ignored", 2, false, true, false, false, true, true},
  };
  for (const Case& k : cases) {
    // Starting from A lets the field check tell the outcomes apart: the fields move to B on a
    // selection and stay on A otherwise. The panel has to be opened after this call, which closes
    // it.
    selection().resetBoxLayer(1, false, false, false);  // start from A selected
    editor->FontColorPopup->setActive(true);
    editor->bottomButtons->setActive(true);

    selection().resetBoxLayer(k.index, k.isFalse, k.isActive, k.isPopupEnable);
    EXPECT_EQ(editor->FontColorPopup->activeSelf(), k.panelOpenAfter) << k.what;
    EXPECT_EQ(editor->bottomButtons->activeSelf(), k.toolBarAfter) << k.what;
    EXPECT_EQ(handles(), (std::vector<float>{0, k.bSelected ? 1.0f : 0.0f, 0})) << k.what;
    EXPECT_EQ(bindings(), (std::vector<bool>{false, k.bSelected, false})) << k.what;
    // Deselecting keeps the selection fields on the last selected layer.
    EXPECT_EQ(editor->selectedObjectEdit, k.bSelected ? &edit(b) : &edit(a)) << k.what;
  }
}

// The names the editor's own code calls instead of spelling out resetBoxLayer's flags.
TEST_F(SelectionTest, TheNamedSelectionCallsDoWhatTheirNamesSay) {
  layerOps().setFrameImageFromTexture(gfx::Texture::create(2, 2), false, 0, 0, 100, 100, 0);
  Node& image = *layers().back();
  struct Case {
    const char* what;
    // The lambdas capture by reference and run only at k.call(), after the starting state has been
    // set again.
    std::function<void()> call;
    bool panelOpenAfter, toolBarAfter;
    Node* shown;  // the one layer whose handles show after, or none
  };
  const Case cases[] = {
      {"deselect all", [&] { selection().deselectAll(); }, true, false, nullptr},
      {"select a layer", [&] { selection().selectLayer(b); }, false, true, &b},
      {"a tap on a text layer", [&] { selection().selectAsTapped(b); }, false, true, &b},
      {"a tap on an image layer: quiet", [&] { selection().selectAsTapped(image); }, true, false, &image},
  };
  for (const Case& k : cases) {
    selection().resetBoxLayer(1, false, false, false);  // start from A selected
    editor->FontColorPopup->setActive(true);
    editor->bottomButtons->setActive(true);

    k.call();
    EXPECT_EQ(editor->FontColorPopup->activeSelf(), k.panelOpenAfter) << k.what;
    EXPECT_EQ(editor->bottomButtons->activeSelf(), k.toolBarAfter) << k.what;
    for (Node* layer : {&a, &b, &c, &image}) {
      // When shown is null no layer matches it, so all four are expected at 0.
      EXPECT_EQ(handleAlpha(*layer), layer == k.shown ? 1.0f : 0.0f) << k.what << ": " << layer->name();
    }
    EXPECT_EQ(editor->selectedObjectEdit, k.shown ? &edit(*k.shown) : &edit(a)) << k.what;
  }
}

TEST_F(SelectionTest, AnIndexOfNoLayerReleasesAllAndKeepsTheFields) {
  // Index 0 is the base's place, 4 is one past C, and 99 is far out of range.
  for (int index : {0, 4, 99}) {
    for (bool isFalse : {true, false}) {
      selection().resetBoxLayer(3, false, false, false);
      editor->FontColorPopup->setActive(true);
      selection().resetBoxLayer(index, isFalse, true, false);
      EXPECT_EQ(handles(), (std::vector<float>{0, 0, 0})) << index;
      EXPECT_EQ(bindings(), (std::vector<bool>{false, false, false})) << index;
      EXPECT_EQ(editor->selectedObjectEdit, &edit(c)) << index;
      EXPECT_EQ(editor->selectedText, edit(c).editText) << index;
      // Nothing was selected, so no panel was closed.
      EXPECT_TRUE(editor->FontColorPopup->activeSelf()) << index;
    }
  }
}

TEST_F(SelectionTest, QuietSelectionTakesTheListsOfALayerWithoutTextViews) {
  layerOps().setFrameImageFromTexture(gfx::Texture::create(2, 2), false, 0, 0, 100, 100, 0);
  Node& image = *layers().back();
  selection().resetBoxLayer(image.siblingIndex(), true, true, true);
  EXPECT_EQ(editor->selectedObjectEdit, &edit(image));
  // Quiet selection takes over the image's empty list too, rather than leaving the previous
  // layer's views in place.
  EXPECT_TRUE(editor->selectedText.empty());
  EXPECT_EQ(handleAlpha(image), 1.0f);

  // Selecting it with panels instead keeps the text fields of the layer selected before.
  selection().resetBoxLayer(1, false, false, false);
  selection().resetBoxLayer(image.siblingIndex(), false, false, false);
  EXPECT_EQ(editor->selectedObjectEdit, &edit(a));
  EXPECT_EQ(editor->selectedText, edit(a).editText);
  // The fields now point at two layers: the shadow masks come from the image, while the edit
  // object and text views are still A's.
  EXPECT_EQ(editor->shadowMasks, edit(image).shadowMasks);
  EXPECT_EQ(handleAlpha(image), 1.0f);
  EXPECT_EQ(handleAlpha(a), 0.0f);
}

TEST_F(SelectionTest, OpeningTheLayerPanelDeselectsButStylingStillActsOnTheLastLayer) {
  selection().resetBoxLayer(2, false, false, false);
  editor->layerToggle->setIsOn(true);
  EXPECT_TRUE(at("/EditingScreen/Overlays/LayerPanel").activeSelf());
  EXPECT_EQ(handles(), (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(bindings(), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(editor->bottomButtons->activeSelf());

  const Color blue{0, 0, 1, 1};
  colors().changeFontColor(blue);
  // The colour reaches B through the selection fields, although its handles and binding are
  // already released.
  EXPECT_EQ(view(b, 0).color(), blue);
  EXPECT_NE(view(a, 0).color(), blue);
  // The picker no longer reaches the released layer.
  layerCreator::context(scene).clickedButton = "TextColor";
  editor->textColorPicker->setColor(Color{0, 1, 0, 1});
  EXPECT_EQ(view(b, 0).color(), blue);

  // Switching the toggle off does nothing more.
  editor->bottomButtons->setActive(true);
  editor->layerToggle->setIsOn(false);
  EXPECT_TRUE(editor->bottomButtons->activeSelf());
}

// The rows run from the top layer down (c, b, a): a row dropped at the top puts its layer on top, one dropped at the
// bottom sends it to the back.
TEST_F(SelectionTest, ARowDroppedAtAPlaceOfTheListPutsItsLayerAtThatPlaceFromTheTop) {
  ASSERT_EQ(&layerList().child(0), edit(c).targetScrolObct.get());
  ASSERT_EQ(&layerList().child(2), edit(a).targetScrolObct.get());
  struct Case {
    Node* layer;
    int from;
    int to;
    std::vector<Node*> order;  // bottom first
  };
  // With three layers, row r stands for sibling index 3 - r. Dropping B at row 0 gives it index 3,
  // so the order from the bottom becomes A, C, B.
  const Case cases[] = {
      {&a, 2, 0, {&b, &c, &a}},
      {&c, 0, 2, {&c, &a, &b}},
      {&b, 1, 0, {&a, &c, &b}},
      {&a, 2, 1, {&b, &a, &c}},
  };
  auto* list = layerList().getComponentInParent<ReorderableList>();
  ASSERT_NE(list, nullptr);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.layer->name() + " to row " + std::to_string(k.to));
    // The previous case left the layers reordered. Placing them in ascending order restores A, B,
    // C above the base.
    a.setSiblingIndex(1);
    b.setSiblingIndex(2);
    c.setSiblingIndex(3);
    ListDrop drop;
    drop.DroppedObject = edit(*k.layer).targetScrolObct.get();
    drop.FromIndex = k.from;
    drop.ToIndex = k.to;
    // Through the layer list's own drop event, as the panel reports it.
    list->onElementDropped.fireWith({Argument(drop.ToIndex)}, drop);
    EXPECT_EQ(layers(), k.order);
    // The bottom row must map to index 1, never 0, or a layer would slip beneath the base.
    EXPECT_EQ(layerArea().child(0).name(), "base");
  }
}

// The selected layer's row shows its mark, and no other row does.
TEST_F(SelectionTest, TheSelectedLayersRowIsMarked) {
  const auto marks = [this] {
    std::vector<bool> out;
    for (Node* layer : layers()) {
      // A row without a mark node counts as unmarked. The results follow layers(), bottom first.
      const Node* mark = edit(*layer).targetScrolObct->getComponent<TextElementLayer>()->selectedImg.get();
      out.push_back(mark && mark->activeSelf());
    }
    return out;
  };
  selection().resetBoxLayer(2, false, false, false);
  EXPECT_EQ(marks(), (std::vector<bool>{false, true, false}));
  selection().resetBoxLayer(3, true, true, false);
  EXPECT_EQ(marks(), (std::vector<bool>{false, false, true}));
  selection().resetBoxLayer(0, true, false, false);
  EXPECT_EQ(marks(), (std::vector<bool>{false, false, false}));
}

TEST_F(SelectionTest, ATapOnTheEmptyCanvasDeselectsUnlessRecording) {
  auto* detector = at("/EditingScreen/CaptureObject/videoArea/base").getComponent<MainAreaDetector>();
  ASSERT_NE(detector, nullptr);
  // The toggle goes on before B is selected, because switching it on deselects.
  editor->layerToggle->setIsOn(true);
  selection().resetBoxLayer(2, false, false, false);

  detector->isRecordingData = true;
  detector->OnPointerClick(PointerEvent{});
  // While recording, the tap still switches the layer toggle off; only the deselection is held
  // back.
  EXPECT_FALSE(editor->layerToggle->isOn());
  EXPECT_EQ(handles(), (std::vector<float>{0, 1, 0}));
  EXPECT_TRUE(editor->bottomButtons->activeSelf());

  detector->isRecordingData = false;
  detector->OnPointerClick(PointerEvent{});
  EXPECT_EQ(handles(), (std::vector<float>{0, 0, 0}));
  EXPECT_FALSE(editor->bottomButtons->activeSelf());
}

TEST_F(SelectionTest, AStrayNodeAfterTheBaseIsNamedWhereEveryLayerMustBeOne) {
  layerArea().createChild("stray");
  // The error is caught by hand because its text is checked too: it has to name the path of the
  // offending node.
  try {
    selection().resetBoxLayer(0, true, false, false);
    FAIL() << "no error";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("videoArea/stray"), std::string::npos) << e.what();
  }
  // Quiet selection skips it.
  selection().resetBoxLayer(1, true, true, true);
  EXPECT_EQ(handles(), (std::vector<float>{1, 0, 0}));
}

}  // namespace
}  // namespace letrova::test
