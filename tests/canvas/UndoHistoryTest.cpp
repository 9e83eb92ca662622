// Undo and redo across every kind of edit on the real editor screens: each edit is undone to exactly the canvas
// before it (by the canvas's state and by what a user would check) and redone to exactly the canvas after it.

#include <gtest/gtest.h>

#include <functional>

#include "canvas/LayerHandles.h"
#include "canvas/TextElementLayer.h"
#include "canvas/UndoHistory.h"
#include "platform/gfx/Texture.h"
#include "platform/views/ImageView.h"
#include "platform/views/SoftMask.h"
#include "tests/canvas/EditorScene.h"
#include "text/ColorStyles.h"

namespace letrova::test {
namespace {

class UndoHistoryTest : public EditorScene {
 protected:
  UndoHistoryTest() { history().recordUndoStep(); }  // the canvas as the editor opened it
  UndoHistory& history() const { return editor->part<UndoHistory>(); }
  // Records the edit as the end of a gesture does, then ends the frame.
  void step(const std::function<void()>& change) {
    change();
    history().recordUndoStep();
    endFrame();
  }
  std::string key() const { return history().canvasKey(); }
  Node& layer(std::size_t i) const { return *layers().at(i); }
  // Selects layer i (the colour styles act on the selected layer).
  void selectText(std::size_t i) { selection().resetBoxLayer(layer(i).siblingIndex(), false, false, false); }
};

TEST_F(UndoHistoryTest, EveryKindOfEditIsUndoneAndRedoneExactly) {
  const gfx::TexturePtr sticker = gfx::Texture::create(40, 40, "s12");
  step([&] { addText("Anna"); });
  step([&] { layerOps().setFrameImageFromTexture(sticker, false, 100, 50, 90, 150, 1); });
  step([&] { addText("Tom"); });
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"add a text", [&] { addText("Eve"); }},
      {"remove a layer", [&] { edit(layer(0)).closeBtn(); }},
      {"move",
       [&] {
         layer(1).setAnchoredPosition({-200, 310});
       }},
      {"pinch",
       [&] {
         layer(0).setLocalScale({1.7f, 1.7f, 1.7f});
       }},
      {"rotate",
       [&] {
         layer(2).setLocalEulerAngles({0, 0, 33});
       }},
      {"resize",
       [&] {
         layer(2).setSize({500, 120});
       }},
      // Every row of the node property table counts on the layer's own node, not only its placement.
      {"the layer's own touch target", [&] { layer(1).setRaycastTarget(!layer(1).raycastTarget()); }},
      {"text", [&] { view(layer(2), 0).setText("Tommy"); }},
      {"colour",
       [&] {
         selectText(2);
         colors().changeFontColor(Color::fromBytes(255, 0, 0));
       }},
      {"per-letter colours",
       [&] {
         selectText(2);
         colors().resetSeperateTextColor({Color::fromBytes(0, 0, 255), Color::white()});
       }},
      {"font", [&] { view(layer(2), 0).setFontSize(90); }},
      {"shadow", [&] { edit(layer(2)).shadowMasks.at(0)->setAlpha(0.6f); }},
      {"tilt",
       [&] {
         edit(layer(2)).verticalLayout->node().setLocalEulerAngles({30, 45, 0});
       }},
      {"background", [&] { layerOps().setBG(gfx::Texture::create(8, 8, "bg1"), Color::white()); }},
      {"frame",
       [&] { layerOps().setFrameImageFromTexture(gfx::Texture::create(8, 8, "f1"), true, 0, 0, 200, 200, 1); }},
      {"sticker", [&] { layerOps().setFrameImageFromTexture(sticker, false, -50, -50, 60, 60, 1); }},
      {"reorder", [&] { layer(2).setSiblingIndex(1); }},
  };
  for (const Case& c : cases) {
    const std::string before = key();
    const std::size_t layersBefore = layers().size();
    step(c.change);
    const std::string after = key();
    ASSERT_TRUE(after != before) << c.what << " changed nothing";
    const std::size_t layersAfter = layers().size();

    history().undo();
    endFrame();
    EXPECT_TRUE(key() == before) << c.what << ": undo";
    EXPECT_EQ(layers().size(), layersBefore) << c.what << ": undo";
    history().redo();
    endFrame();
    EXPECT_TRUE(key() == after) << c.what << ": redo";
    EXPECT_EQ(layers().size(), layersAfter) << c.what << ": redo";
  }
  // Restored layers are whole: each has its row, the row points back, and the row list follows the layers.
  ASSERT_EQ(layerList().childCount(), static_cast<int>(layers().size()));
  for (std::size_t i = 0; i < layers().size(); ++i) {
    Node* row = edit(layer(i)).targetScrolObct.get();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getComponent<TextElementLayer>()->targetObject.get(), &layer(i));
  }
}

// A layer that was edited keeps its nodes through undo and redo (so the renderer keeps what it drew of them); only
// what differs is set on them, its row follows, and the drawing order and the rows' order come back too.
TEST_F(UndoHistoryTest, UndoAndRedoSetWhatDiffersOnTheLayersOwnNodes) {
  step([&] { addText("Anna"); });
  step([&] { addText("Tom"); });
  step([&] { addText("Eve"); });
  // The first colour a layer gets adds gradient effects to its views: a change of its components, which undo
  // brings back from a copy (EveryKindOfEditIsUndoneAndRedoneExactly). Later colours are values.
  step([&] {
    selectText(1);
    colors().changeFontColor(Color::fromBytes(200, 0, 0));
  });
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"move",
       [&] {
         layer(1).setAnchoredPosition({40, -300});
       }},
      {"text",
       [&] {
         for (const Ref<TextView>& v : edit(layer(1)).editText) v->setText("Tommy");
         edit(layer(1)).textEdited("Tommy");
       }},
      {"colour",
       [&] {
         selectText(1);
         colors().changeFontColor(Color::fromBytes(0, 200, 0));
       }},
      {"tilt",
       [&] {
         edit(layer(1)).verticalLayout->node().setLocalEulerAngles({20, 35, 0});
       }},
      {"pattern on", [&] { edit(layer(1)).maskingImg.at(0)->node().setActive(true); }},
      {"reorder",
       [&] {
         Node& row = *edit(layer(2)).targetScrolObct;
         row.setSiblingIndex(0);
         row.getComponent<TextElementLayer>()->changeIndex(1);
       }},
  };
  const auto rowTexts = [&] {
    std::vector<std::string> texts;
    for (const Node* row : layerList().children())
      if (!row->destroyRequested()) texts.push_back(row->getComponent<TextElementLayer>()->editText->text());
    return texts;
  };
  for (const Case& c : cases) {
    const std::vector<Node*> nodes = layers();
    const std::vector<std::string> rowsBefore = rowTexts();
    const std::string before = key();
    step(c.change);
    const std::string after = key();
    ASSERT_TRUE(after != before) << c.what << " changed nothing";
    const std::vector<Node*> nodesAfter = layers();
    const std::vector<std::string> rowsAfter = rowTexts();

    history().undo();
    endFrame();
    EXPECT_TRUE(key() == before) << c.what << ": undo";
    EXPECT_EQ(layers(), nodes) << c.what << ": undo keeps the layers' nodes, in their order";
    EXPECT_EQ(rowTexts(), rowsBefore) << c.what << ": undo";
    history().redo();
    endFrame();
    EXPECT_TRUE(key() == after) << c.what << ": redo";
    EXPECT_EQ(layers(), nodesAfter) << c.what << ": redo";
    EXPECT_EQ(rowTexts(), rowsAfter) << c.what << ": redo";
  }
}

// A removed layer comes back on a node of its own; the steps recorded before its removal find that node, so undo
// goes on setting values on it instead of making it again.
TEST_F(UndoHistoryTest, ALayerBroughtBackIsTheOneTheEarlierStepsFind) {
  step([&] { addText("Anna"); });
  step([&] { layer(0).setAnchoredPosition({50, 0}); });
  step([&] { edit(layer(0)).closeBtn(); });
  ASSERT_TRUE(layers().empty());

  history().undo();
  endFrame();
  ASSERT_EQ(layers().size(), 1u);
  Node* back = &layer(0);
  EXPECT_EQ(back->anchoredPosition(), (Vec2{50, 0}));
  Node* row = edit(*back).targetScrolObct.get();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->getComponent<TextElementLayer>()->targetObject.get(), back);

  history().undo();
  endFrame();
  ASSERT_EQ(layers().size(), 1u);
  EXPECT_EQ(&layer(0), back) << "the layer brought back is moved, not made again";
  EXPECT_EQ(layer(0).anchoredPosition(), Vec2{});
  history().redo();
  endFrame();
  EXPECT_EQ(&layer(0), back);
  EXPECT_EQ(layer(0).anchoredPosition(), (Vec2{50, 0}));
  history().redo();
  endFrame();
  EXPECT_TRUE(layers().empty());
  EXPECT_EQ(layerList().childCount(), 0);
}

TEST_F(UndoHistoryTest, UndoTakesBackConcreteValuesAndKeepsTheSelectedLayerWhileItIsThere) {
  step([&] { addText("Anna"); });
  step([&] { layer(0).setAnchoredPosition({120, -40}); });
  step([&] { colors().changeFontColor(Color::fromBytes(0, 128, 0)); });
  const Color green = view(layer(0), 0).color();
  Node& colourPanel = *editor->FontColorPopup;
  selectText(0);
  colourPanel.setActive(true);

  history().undo();
  endFrame();
  EXPECT_NE(view(layer(0), 0).color(), green);
  EXPECT_EQ(layer(0).anchoredPosition(), (Vec2{120, -40}));
  EXPECT_EQ(editor->selectedObjectEdit.get(), &edit(layer(0))) << "the layer being worked on stays selected";
  EXPECT_FALSE(colourPanel.activeSelf()) << "selected again as a tap selects it: its panels close";
  history().undo();
  endFrame();
  EXPECT_EQ(layer(0).anchoredPosition(), Vec2{});
  colourPanel.setActive(true);
  history().undo();
  endFrame();
  EXPECT_TRUE(layers().empty());
  EXPECT_EQ(layerList().childCount(), 0);
  EXPECT_FALSE(colourPanel.activeSelf()) << "the panel of a layer taken away closes with it";
  EXPECT_FALSE(history().canUndo());
  history().undo();  // nothing more to take back
  endFrame();
  EXPECT_TRUE(layers().empty());

  history().redo();
  history().redo();
  endFrame();
  ASSERT_EQ(layers().size(), 1u);
  EXPECT_EQ(layer(0).anchoredPosition(), (Vec2{120, -40}));
  EXPECT_EQ(view(layer(0), 0).text(), "Anna");
}

TEST_F(UndoHistoryTest, ANewEditDropsTheRedoStepsAndSelectingIsNoEdit) {
  step([&] { addText("Anna"); });
  step([&] { layer(0).setAnchoredPosition({10, 10}); });
  history().undo();
  endFrame();
  ASSERT_TRUE(history().canRedo());
  step([&] { selection().resetBoxLayer(1, false, false, false); });
  EXPECT_TRUE(history().canRedo()) << "selecting a layer is not an edit";
  step([&] { layer(0).setAnchoredPosition({0, 99}); });
  EXPECT_FALSE(history().canRedo());
  history().undo();
  endFrame();
  EXPECT_EQ(layer(0).anchoredPosition(), Vec2{});
}

// After an undo or a redo only the layer still selected shows its handles and its row's mark, and the text tool
// bar shows exactly while a text layer is selected: a layer brought back by a redo comes unselected.
TEST_F(UndoHistoryTest, AfterUndoAndRedoOnlyTheSelectedLayerLooksSelected) {
  const auto looks = [&] {
    std::string out = editor->bottomButtons->activeSelf() ? "tools" : "no tools";
    for (Node* l : layers()) {
      const bool handles = l->getComponent<LayerHandles>()->handlesShown();
      const Node* mark = edit(*l).targetScrolObct->getComponent<TextElementLayer>()->selectedImg.get();
      out += std::string(", ") + l->name() + (handles ? " handles" : "") + (mark->activeSelf() ? " marked" : "");
      if (handles != (editor->selectedObjectEdit.get() == &edit(*l))) out += " (not the selection)";
    }
    return out;
  };
  step([&] { addText("Anna"); });
  EXPECT_EQ(looks(), "tools, Anna handles marked");
  history().undo();
  endFrame();
  EXPECT_EQ(looks(), "no tools");
  history().redo();
  endFrame();
  EXPECT_EQ(looks(), "no tools, Anna");

  selectText(0);
  step([&] { layer(0).setAnchoredPosition({10, 10}); });
  history().undo();
  endFrame();
  EXPECT_EQ(looks(), "tools, Anna handles marked") << "the layer being worked on stays selected";
  history().redo();
  endFrame();
  EXPECT_EQ(looks(), "tools, Anna handles marked");
}

TEST_F(UndoHistoryTest, KeepsAtLeastFiftyStepsAndDropsTheOldest) {
  step([&] { addText("Tom"); });
  step([&] { layer(0).setAnchoredPosition({0, 300}); });
  step([&] { addText("Anna"); });
  // Tom is the same in every step that follows: the steps share his copy, and dropping the oldest keeps it.
  for (int i = 1; i <= 70; ++i) step([&] { layer(1).setAnchoredPosition({static_cast<float>(i), 0}); });
  EXPECT_EQ(history().stepCount(), UndoHistory::kMaxSteps + 1);
  int undone = 0;
  while (history().canUndo()) {
    history().undo();
    ++undone;
  }
  endFrame();
  EXPECT_GE(undone, 50);
  EXPECT_EQ(layer(1).anchoredPosition().x, static_cast<float>(70 - undone));

  // Dropping every step keeps nothing of them, and the canvas as it is stands.
  edit(layer(1)).closeBtn();
  endFrame();
  history().clearHistory();
  endFrame();
  history().recordUndoStep();
  EXPECT_FALSE(history().canUndo());
  ASSERT_EQ(layers().size(), 1u);
  EXPECT_EQ(view(layer(0), 0).text(), "Tom");
  EXPECT_EQ(layer(0).anchoredPosition(), (Vec2{0, 300}));
}

}  // namespace
}  // namespace letrova::test
