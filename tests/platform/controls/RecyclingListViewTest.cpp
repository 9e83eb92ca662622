/*
 * Tests a list that keeps nodes only for the rows in or near its viewport and reuses them as it
 * scrolls. The fixture's makeList builds the list, its content and a RowFeeder as the delegate;
 * the test then calls reloadData, which makes the list ask the feeder for its count, sizes and
 * cells. The feeder records what it is asked, so after a scroll, drag or reload a test can compare
 * the visible indexes with the indexes asked and the number of nodes used. That record builds up
 * until takeAsked drains it.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/controls/RecyclingListView.h"
#include "platform/controls/ScrollView.h"
#include "platform/scene/Scene.h"
#include "tests/platform/controls/ControlFixture.h"

namespace letrova {
namespace {

using test::ControlFixture;

// Feeds a list of equal rows from a prototype and writes down what it is asked.
class RowFeeder : public Component, public RecyclingListDelegate {
 public:
  int count = 0;
  float size = 100.0f;
  NodeRef prototype;
  std::vector<int> asked;
  // Not cleared during a test, so its size grows only when a row arrives in a node not seen
  // before; a reused node adds nothing.
  std::set<Node*> nodesSeen;
  int sizeQuestions = 0;

  int GetNumberOfCells(RecyclingListView&) override { return count; }
  float GetCellViewSize(RecyclingListView&, int) override {
    ++sizeQuestions;
    return size;
  }
  Node& GetCellView(RecyclingListView& scroller, int dataIndex, int) override {
    asked.push_back(dataIndex);
    // The node may have shown another row before, so whatever depends on the data must be written
    // again on each call, as the name is here.
    Node& row = scroller.getCellView(*prototype);
    row.setName("[Row] Data_" + std::to_string(dataIndex));
    nodesSeen.insert(&row);
    return row;
  }
  // Swapping with an empty vector also clears the record, so a call returns only the indexes asked
  // since the previous one.
  std::vector<int> takeAsked() {
    std::vector<int> out;
    out.swap(asked);
    return out;
  }
};

// Both ends are included: range(0, 4) gives five indexes, and a last below first gives none.
std::vector<int> range(int first, int last) {
  std::vector<int> out;
  for (int i = first; i <= last; ++i) out.push_back(i);
  return out;
}

class RecyclingListViewTest : public ControlFixture {
 protected:
  RecyclingListViewTest() { registry.registerComponent<RowFeeder>("RowFeeder"); }

  // A 300 x 500 list centred on the world point (500, 500): its viewport spans y 250..750. Rows come from an
  // inactive prototype.
  RecyclingListView& makeList(int rows, float margin = 0.0f, bool vertical = true) {
    Node& view = box(scene.root(), "list", {0, 0}, {300, 500});
    Node& content = view.createChild("content");
    // The prototype is 80 high while the feeder answers 100, so a test can tell which of the two a
    // row took.
    Node& prototype = box(scene.root(), "rowPrototype", {0, 0}, {300, 80});
    prototype.setActive(false);
    RecyclingListView* list = nullptr;
    {
      // Content, margin and direction are set while this hold lives; the inner braces end it
      // before the feeder is attached.
      auto hold = scene.holdLifecycle();
      ScrollView& sv = view.addComponent<ScrollView>();
      sv.content = content;
      list = &view.addComponent<RecyclingListView>();
      list->margin = margin;
      list->vertical = vertical;
    }
    feeder = &scene.root().createChild("feeder").addComponent<RowFeeder>();
    feeder->count = rows;
    feeder->prototype = prototype;
    // Loading is left to the caller, so a test can still set spacing or padding before reloadData.
    list->setDelegate(feeder);
    return *list;
  }

  // Null until makeList runs. The component lives on its scene node, so the pointer must not be
  // used once that node is destroyed.
  RowFeeder* feeder = nullptr;
};

TEST_F(RecyclingListViewTest, ThousandRowsMakeOnlyTheVisibleOnesAndReuseThem) {
  RecyclingListView& list = makeList(1000);
  list.reloadData();
  EXPECT_EQ(feeder->sizeQuestions, 1000);
  EXPECT_EQ(list.contentLength(), 100000.0f);
  // The window is 0..500: row 4 ends at 500, and row 5, which only starts there, is left out.
  EXPECT_EQ(list.visibleIndexes(), range(0, 4));
  EXPECT_EQ(feeder->takeAsked(), range(0, 4));
  EXPECT_EQ(feeder->nodesSeen.size(), 5u);
  Node& content = *list.scrollView->content;
  EXPECT_EQ(content.childCount(), 5);
  EXPECT_EQ(content.child(0).name(), "[Row] Data_0");

  list.setScrollPosition(250);  // rows 2 (200..300) to 7 (700..800) touch the viewport
  EXPECT_EQ(list.visibleIndexes(), range(2, 7));
  // Rows 2 to 4 stay in view and are not asked again. Two of the three new rows take the freed
  // nodes, so only one node is added.
  EXPECT_EQ(feeder->takeAsked(), (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(feeder->nodesSeen.size(), 6u) << "rows 0 and 1 were reused for 5 and 6";
  // Row 3 starts 300 below the content's top, which is scrolled 250 above the viewport's top (y 750).
  Node& row3 = *list.visibleCell(3);
  EXPECT_FLOAT_EQ(row3.worldCorners()[1].y, 700.0f);
  EXPECT_FLOAT_EQ(row3.size().y, 100.0f) << "the delegate's size, not the prototype's";
  EXPECT_FLOAT_EQ(row3.size().x, 300.0f) << "stretched across the list";

  list.setScrollPosition(1e9f);
  // 1000 rows of 100 less the viewport of 500 gives 99500.
  EXPECT_EQ(list.scrollPosition(), 99500.0f) << "clamped to the end of the list";
  EXPECT_EQ(list.visibleIndexes(), range(995, 999));
  EXPECT_EQ(feeder->takeAsked(), range(995, 999));
  EXPECT_EQ(feeder->nodesSeen.size(), 6u);
  // Six nodes were used but five rows are in view, so the spare one is no longer a child of the
  // content.
  EXPECT_EQ(content.childCount(), 5);

  list.jumpToDataIndex(10);
  EXPECT_EQ(list.visibleIndexes(), range(10, 14));
}

// A list asked again with nothing changed (as the layout pass asks it every frame) leaves the tree as it is, so
// that an idle screen with a list does not keep asking for frames; the rows stay in data order.
TEST_F(RecyclingListViewTest, ARefreshWithNothingChangedChangesNothing) {
  RecyclingListView& list = makeList(1000);
  list.reloadData();
  list.setScrollPosition(250);  // rows 2 to 7
  list.setScrollPosition(300);  // rows 3 to 7, one of them a reused row
  Node& content = *list.scrollView->content;
  ASSERT_EQ(content.childCount(), 5);
  // Read after the list has settled at 300, so that a write by either repeated call would show up
  // as a difference.
  const std::uint64_t before = scene.changeCounter();
  list.setScrollPosition(300);
  list.refresh();
  EXPECT_EQ(scene.changeCounter(), before);
  std::vector<std::string> tail;
  for (int i = 0; i < 5; ++i) tail.push_back(content.child(i).name());
  EXPECT_EQ(tail, (std::vector<std::string>{"[Row] Data_3", "[Row] Data_4", "[Row] Data_5", "[Row] Data_6",
                                            "[Row] Data_7"}));
}

TEST_F(RecyclingListViewTest, HorizontalRowsRunLeftToRight) {
  // The viewport spans x 350..650; rows of 100 with spacing 10 and 5 of padding at the start.
  RecyclingListView& list = makeList(50, 0.0f, false);
  list.spacing = 10;
  list.paddingStart = 5;
  list.reloadData();
  EXPECT_FALSE(list.scrollView->vertical) << "the scroll view scrolls along the list only";
  EXPECT_EQ(list.contentLength(), 5 + 50 * 100 + 49 * 10);
  // Row i starts at 5 + 110 * i, so row 2 (225..325) reaches into the window 0..300 and row 3, at
  // 335, does not.
  EXPECT_EQ(list.visibleIndexes(), range(0, 2));
  list.setScrollPosition(330);  // the window 330..630 touches rows 3 (335..435) to 5 (555..655)
  EXPECT_EQ(list.visibleIndexes(), range(3, 5));
  const auto corners = list.visibleCell(3)->worldCorners();
  // 350 + (335 - 330) = 355.
  EXPECT_FLOAT_EQ(corners[0].x, 355.0f);
  EXPECT_FLOAT_EQ(corners[2].x - corners[0].x, 100.0f);
  EXPECT_FLOAT_EQ(corners[2].y - corners[0].y, 500.0f) << "stretched across the list";
}

TEST_F(RecyclingListViewTest, DraggingTheListBringsInRows) {
  RecyclingListView& list = makeList(1000);
  // Without inertia the content stops with the finger, so the position is exactly the distance
  // dragged.
  list.scrollView->inertia = false;
  list.reloadData();
  feeder->takeAsked();
  drag({500, 300}, {500, 650});  // up by 350
  EXPECT_FLOAT_EQ(list.scrollPosition(), 350.0f);
  // The window 350..850 runs from row 3 (300..400) to row 8 (800..900).
  EXPECT_EQ(list.visibleIndexes(), range(3, 8));
  EXPECT_EQ(feeder->takeAsked(), range(5, 8));
  EXPECT_EQ(feeder->nodesSeen.size(), 6u);
}

TEST_F(RecyclingListViewTest, MarginKeepsRowsReadyAndReloadAsksAgain) {
  RecyclingListView& list = makeList(20, 150.0f);
  list.reloadData();
  EXPECT_EQ(list.visibleIndexes(), range(0, 6)) << "rows up to 150 past the bottom of the viewport";
  list.setScrollPosition(1000);
  // The margin widens the window 1000..1500 to 850..1650, from row 8 (800..900) to row 16
  // (1600..1700).
  EXPECT_EQ(list.visibleIndexes(), range(8, 16));
  feeder->takeAsked();

  feeder->count = 3;
  list.reloadData();
  // Three rows are 300 long, shorter than the viewport, so 0 is the only position left.
  EXPECT_EQ(list.scrollPosition(), 0.0f);
  EXPECT_EQ(list.visibleIndexes(), range(0, 2));
  EXPECT_EQ(feeder->takeAsked(), range(0, 2));
  EXPECT_EQ(feeder->nodesSeen.size(), 9u) << "a reload reuses the rows it had";

  feeder->count = 0;
  list.reloadData();
  EXPECT_TRUE(list.visibleIndexes().empty()) << "an empty list has no rows";
}

TEST_F(RecyclingListViewTest, AListThatGrewKeepsItsPositionAndTheRowsBeforeTheChange) {
  RecyclingListView& list = makeList(20);
  list.reloadData();
  list.setScrollPosition(1000);
  ASSERT_EQ(list.visibleIndexes(), range(10, 14));
  Node* kept = list.visibleCell(10);
  feeder->takeAsked();

  feeder->count = 40;
  // 13 lies inside the visible rows 10 to 14, so this one call must both keep rows and ask for
  // them again.
  list.reloadFrom(13);
  EXPECT_EQ(list.scrollPosition(), 1000.0f);
  EXPECT_FLOAT_EQ(list.contentLength(), 4000.0f);
  EXPECT_EQ(list.visibleIndexes(), range(10, 14));
  EXPECT_EQ(list.visibleCell(10), kept) << "rows before the change keep their nodes";
  EXPECT_EQ(feeder->takeAsked(), range(13, 14)) << "rows from the change on are asked again";
  EXPECT_EQ(list.visibleCell(13)->name(), "[Row] Data_13");

  // With twenty rows the end was 1500; forty allow 4000 - 500 = 3500.
  list.setScrollPosition(3500);
  EXPECT_EQ(list.visibleIndexes(), range(35, 39)) << "the new rows are there to scroll to";
}

TEST_F(RecyclingListViewTest, DestroyedDelegateIsNotAsked) {
  RecyclingListView& list = makeList(10);
  list.reloadData();
  // The feeder goes while the list still has it as delegate, and the destruction is processed
  // before the list is used again.
  destroy(feeder->node());
  scene.processDestroyed();
  EXPECT_EQ(list.getDelegate(), nullptr);
  list.reloadData();
  // Reloading without a delegate drops the rows that were loaded earlier.
  EXPECT_TRUE(list.visibleIndexes().empty());
}

}  // namespace
}  // namespace letrova
