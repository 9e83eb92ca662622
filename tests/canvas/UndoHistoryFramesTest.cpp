// The undo history in the running app, frame by frame: an edit made with the keyboard is a step at the end of its
// frame (the undo control lights at once), and the frames after an undo leave the steps as they are.

#include <gtest/gtest.h>

#include <functional>

#include "canvas/UndoHistory.h"
#include "platform/controls/InputField.h"
#include "platform/scene/Key.h"
#include "platform/views/CanvasGroup.h"
#include "tests/gestures/EditorApp.h"

namespace letrova::test {
namespace {

float alphaOf(const NodeRef& button) { return button->getComponent<CanvasGroup>()->alpha(); }

TEST(UndoHistoryFramesTest, AKeyboardEditIsAStepAtTheEndOfItsFrame) {
  struct Case {
    const char* what;
    std::function<void(EditorApp&)> prepare;
    std::function<void(EditorApp&)> edit;
  };
  const Case cases[] = {
      {"Enter in the text popup", [](EditorApp&) {},
       [](EditorApp& app) {
         app.layerOps().setPopup();
         InputField::typeIntoFocused(app.app.scene(), "Noah");
         ASSERT_TRUE(InputField::pressKeyOnFocused(app.app.scene(), Key::Enter));
       }},
      {"Delete of the selected layer",
       [](EditorApp& app) {
         Node& layer = app.typeLayer("Liam");
         app.tap(layer);
         ASSERT_EQ(app.selectedLayer(), &layer);
       },
       [](EditorApp& app) { app.app.input().keyDown(Key::Delete); }},
  };
  for (const Case& c : cases) {
    EditorApp app;
    UndoHistory& history = app.editor->part<UndoHistory>();
    c.prepare(app);
    history.clearHistory();
    app.frames(1);  // the canvas as it is becomes the first step
    ASSERT_FALSE(history.canUndo()) << c.what;
    ASSERT_FLOAT_EQ(alphaOf(history.undoButton), 0.35f) << c.what;
    const std::size_t layersBefore = app.layers().size();

    c.edit(app);
    app.frames(1);
    ASSERT_NE(app.layers().size(), layersBefore) << c.what << " changed nothing";
    EXPECT_TRUE(history.canUndo()) << c.what;
    EXPECT_FLOAT_EQ(alphaOf(history.undoButton), 1.0f) << c.what << ": the undo control lights in that frame";
    // The canvas as the frame's layout left it (a new text layer fitted to its text) is the step.
    const std::string edited = history.canvasKey();

    // Undo with the keyboard; the frames that follow (layout, fitting the text) record nothing that would drop the
    // step ahead.
    const std::size_t layersAfter = app.layers().size();
    app.app.input().keyDown(Key::Undo);
    app.frames(3);
    EXPECT_EQ(app.layers().size(), layersBefore) << c.what << ": undo";
    EXPECT_TRUE(history.canRedo()) << c.what;
    EXPECT_FLOAT_EQ(alphaOf(history.redoButton), 1.0f) << c.what;
    app.app.input().keyDown(Key::Redo);
    app.frames(3);
    EXPECT_EQ(app.layers().size(), layersAfter) << c.what << ": redo";
    EXPECT_TRUE(history.canvasKey() == edited) << c.what << ": redo brings back the canvas as the edit left it";
    EXPECT_FALSE(history.canRedo()) << c.what;
  }
}

}  // namespace
}  // namespace letrova::test
