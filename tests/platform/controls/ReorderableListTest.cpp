/*
 * Checks reordering rows by dragging. A press and move lifts a row out of the list into the list's
 * parent and leaves a placeholder in the gap; the release puts the row there and raises
 * onElementDropped with the old and new index. Touches go through the app's input one frame at a
 * time, and the layout group places the rows during those frames.
 */
#include <gtest/gtest.h>

#include "platform/controls/ReorderableList.h"
#include "platform/controls/VerticalLayoutGroup.h"
#include "tests/platform/controls/ControlFixture.h"

namespace letrova {
namespace {

using test::ControlFixture;
using Calls = std::vector<std::string>;

class ReorderableListTest : public ControlFixture {
 protected:
  // A 300 x 300 list centred on the world point (500, 500) whose three 100 high rows A, B, C are stacked by a
  // layout group: their centres start at y 600, 500 and 400.
  ReorderableListTest() {
    Node& panel = box(scene.root(), "panel", {0, 0}, {300, 300});
    Node& content = box(panel, "content", {0, 0}, {300, 300});
    content.addComponent<VerticalLayoutGroup>();
    for (const char* name : {"A", "B", "C"}) box(content, name, {0, 0}, {300, 100});
    list = &content.addComponent<ReorderableList>();
    // The drop event passes its target index to a bound call: a move from 0 to 2 logs "2".
    list->onElementDropped.addListener(passTo("noteInt"));
    list->onElementDropped.subscribe([this](const ListDrop& d) {
      calls->note(d.DroppedObject->name() + " " + std::to_string(d.FromIndex) + "->" + std::to_string(d.ToIndex));
    });
    app.step();  // the layout pass places the rows
  }

  std::string order() const {
    std::string out;
    // Joins the names of the direct children, so during a drag the placeholder shows up in place
    // of the lifted row.
    for (Node* row : list->node().children()) out += row->name();
    return out;
  }

  ReorderableList* list = nullptr;
};

TEST_F(ReorderableListTest, DraggingTheFirstRowToPositionTwoReportsAndReorders) {
  // Looked up before the drag, because a lifted row is no longer below the list.
  Node& a = *list->node().find("A");
  app.input().pointerDown(0, {500, 620});
  app.step();
  for (float y : {570.0f, 520.0f, 470.0f, 420.0f, 370.0f}) {
    app.input().pointerMove(0, {510, y});
    app.step();
  }
  EXPECT_EQ(a.parent(), list->node().parent()) << "the dragged row floats above the list";
  EXPECT_FLOAT_EQ(a.worldPosition().y, 350.0f) << "grabbed 20 above its centre";
  EXPECT_FLOAT_EQ(a.worldPosition().x, 500.0f) << "it moves along the list only";
  EXPECT_EQ(order(), "BCplaceholder") << "a gap opened where the row will land";
  EXPECT_EQ(calls->take(), Calls{});

  app.input().pointerUp(0, {510, 370});
  app.step();
  EXPECT_EQ(calls->take(), (Calls{"2", "A 0->2"}));
  EXPECT_EQ(order(), "BCA");
  EXPECT_EQ(a.siblingIndex(), 2);
  EXPECT_FLOAT_EQ(a.worldPosition().y, 400.0f) << "laid out in its new place";
}

TEST_F(ReorderableListTest, OtherMovesAndTapsAndLockedLists) {
  // C's centre goes from 400 to 630, past A's centre at 600.
  drag({500, 400}, {500, 630});  // C to the top
  EXPECT_EQ(calls->take(), (Calls{"0", "C 2->0"}));
  EXPECT_EQ(order(), "CAB");

  // A now lies in the middle with its centre at 500; 530 is still short of C's at 600.
  drag({500, 500}, {500, 530});  // A, but not past its neighbours
  EXPECT_EQ(calls->take(), (Calls{"1", "A 1->1"})) << "a drop in the same place is reported too";
  EXPECT_EQ(order(), "CAB");

  tap({500, 400});
  EXPECT_EQ(calls->take(), Calls{}) << "a tap moves nothing";

  list->isDraggable = false;
  drag({500, 400}, {500, 630});
  EXPECT_EQ(calls->take(), Calls{});
  EXPECT_EQ(order(), "CAB");
}

TEST_F(ReorderableListTest, ClosingTheListMidDragPutsTheRowBack) {
  app.input().pointerDown(0, {500, 600});
  app.step();
  app.input().pointerMove(0, {500, 370});
  app.step();
  // Hides the panel around the list. The row must be back at once, and the later release must not
  // report a drop.
  list->node().parent()->setActive(false);
  EXPECT_EQ(order(), "ABC");
  app.input().pointerUp(0, {500, 370});
  app.step();
  EXPECT_EQ(calls->take(), Calls{});
}

}  // namespace
}  // namespace letrova
