// The row lists: the row count and size by kind, which items each row shows, and rows reused as the list scrolls.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hub/layerCreator.h"
#include "catalog/CatalogRegistration.h"
#include "catalog/CellViewRow.h"
#include "catalog/MultipleCellTypesDemo.h"
#include "catalog/ScrollingData.h"
#include "catalog/setBgButton.h"
#include "platform/controls/ControlRegistration.h"
#include "platform/controls/RecyclingListView.h"
#include "platform/scene/App.h"
#include "platform/scene/Node.h"
#include "platform/screen/ScreenLoader.h"
#include "platform/views/ViewRegistration.h"

namespace letrova {
namespace {

// A list 1000 x 1000 units at the middle of the screen; its rows run top to bottom. Each row holds buttons A and
// B (attributes of CellViewRow and of the controller come from the test).
std::string listScene(const std::string& controller, const std::string& row) {
  // The two attribute strings are pasted unchanged into the tags, so each must be well-formed
  // attributes or empty. Row is inactive because it only serves as the prototype that list rows
  // are copied from. Scroll fills the 1000-unit-high List, so five rows of 200 fit in view.
  return R"(<screen>
  <node name="List" sizeDelta="1000,1000">
    <ScrollingData/>
    <MultipleCellTypesDemo scroller="Scroll" rowCellViewPrototype="Row" isDirectLoading="true" )" +
         controller + R"(/>
    <node name="Scroll" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0">
      <ScrollView content="Content" horizontal="false" vertical="true"/>
      <RecyclingListView vertical="true"/>
      <node name="Content" anchorMin="0,1" anchorMax="1,1" pivot="0.5,1" sizeDelta="0,0"/>
    </node>
    <node name="Row" active="false" sizeDelta="1000,200">
      <CellViewRow parentObject=".." paddingObject=".." )" +
         row + R"(/>
      <node name="A" anchorMin="0,0" anchorMax="0.5,1" sizeDelta="0,0"><setBgButton isSticker="true"/></node>
      <node name="B" anchorMin="0.5,0" anchorMax="1,1" sizeDelta="0,0"><setBgButton isSticker="true"/></node>
    </node>
  </node>
</screen>)";
}

// The index is part of each string, so a check can read off which item a button was given. With n
// = 0 the result is empty, which is how a test makes a list without items.
std::vector<std::string> addresses(const std::string& prefix, int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

// Kept apart from the gtest fixture so that a test can also make scenes of its own, as
// RowKindsFillTheirButtons does once per case.
class RowListScene {
 public:
  RowListScene() {
    registerViewComponents(app.registry());
    registerControlComponents(app.registry());
    // The catalog's parts go on the editor controller, which comes first.
    app.registry().registerComponent<layerCreator>("layerCreator");
    registerCatalogComponents(app.registry());
    addControlLayoutPass(app);
  }

  // Loads the list, gives it n addresses (and packages) and runs the frame in which it builds its rows.
  void build(const std::string& controller, const std::string& row, int n) {
    ScreenLoader(app.scene(), std::filesystem::temp_directory_path())
        .loadText(listScene(controller, row), app.root(), "list.xml");
    // Both lists have the same length and run in step: img/4 and pkg/4 belong to the same item.
    // They must be set before the step below, because the controller builds its rows from them in
    // that frame.
    data().BG_urlPath = addresses("img/", n);
    data().tamplateZipFile = addresses("pkg/", n);
    app.step();
  }

  ScrollingData& data() { return *app.scene().find("List")->getComponent<ScrollingData>(); }
  MultipleCellTypesDemo& controller() { return *app.scene().find("List")->getComponent<MultipleCellTypesDemo>(); }
  RecyclingListView& list() { return *app.scene().find("List/Scroll")->getComponent<RecyclingListView>(); }
  // Button A or B of the row node showing row dataIndex (scrolled into view first).
  setBgButton& button(int dataIndex, const char* name) {
    // This moves the scroll position, so a test that checks the position has to do so before
    // calling button() or set it again afterwards. As row nodes are reused, the returned button
    // stands for dataIndex only until the list scrolls elsewhere.
    list().jumpToDataIndex(dataIndex);
    Node* row = list().visibleCell(dataIndex);
    if (!row) throw std::runtime_error("row " + std::to_string(dataIndex) + " is not in view");
    return *row->find(name)->getComponent<setBgButton>();
  }
  // Every row node the list made, in view or recycled.
  int rowNodes() {
    // The search takes in inactive nodes, so it also finds the prototype Row, which the
    // subtraction removes. An empty list finds just that one and gives 0.
    return static_cast<int>(app.scene().find("List")->getComponentsInChildren<CellViewRow>(true).size()) - 1;
  }

  App app;
};

class RowListTest : public ::testing::Test, public RowListScene {};

TEST_F(RowListTest, ImageLoadingMainMakesOneRowOf373PerAddress) {
  // Without isImageLoadingMain="false" there is one row per address, although each row still shows
  // two items. Row i takes items 2i and 2i + 1, so ten addresses are used up by row 4 (items 8 and
  // 9) while the count stays at 10.
  build("", R"(_videoData="A" _videoData1="B")", 10);
  EXPECT_EQ(list().numberOfCells(), 10);
  // The distance between two neighbouring rows is measured, so any spacing between them would
  // count too.
  EXPECT_FLOAT_EQ(list().cellOffset(1) - list().cellOffset(0), 373.0f);
  EXPECT_EQ(button(0, "A").urlPath, "img/0");
  EXPECT_EQ(button(0, "B").urlPath, "img/1");
  EXPECT_EQ(button(4, "B").urlPath, "img/9");
  // Rows 5 to 9 have no items of their own: their buttons show nothing.
  EXPECT_FALSE(button(7, "A").node().activeSelf());
  EXPECT_FALSE(button(7, "B").node().activeSelf());
}

TEST_F(RowListTest, TwoItemRowsTakeTwoAddressesEachAndAHalfFullLastRow) {
  // Five addresses at two per row round up to three rows. Row 2 would take items 4 and 5, but the
  // last is item 4, so its B is switched off while A stays on.
  build(R"(isImageLoadingMain="false" isDoubleInRow="true" rowCellSize="200")", R"(_videoData="A" _videoData1="B")", 5);
  EXPECT_EQ(list().numberOfCells(), 3);
  EXPECT_FLOAT_EQ(controller().totalDataNo, 3.0f);
  EXPECT_EQ(button(1, "A").urlPath, "img/2");
  EXPECT_EQ(button(1, "B").urlPath, "img/3");
  EXPECT_EQ(button(2, "A").urlPath, "img/4");
  EXPECT_TRUE(button(2, "A").node().activeSelf());
  EXPECT_FALSE(button(2, "B").node().activeSelf());
  // Not a template row: no package addresses.
  EXPECT_EQ(button(1, "A").zipData, "");
}

TEST_F(RowListTest, RowKindsFillTheirButtons) {
  struct Case {
    const char* name;
    const char* row;
    std::string aUrl, aZip;
  };
  // With one item per row, row 4 shows item 4. The package address appears only with
  // isTamplateData, and the picture address is left out only for isAudioData without
  // isTamplateData.
  const Case cases[] = {
      {"one template item", R"(isAudioData="true" isTamplateData="true" _videoData="A")", "img/4", "pkg/4"},
      {"one item, not a template", R"(isAudioData="true" _videoData="A")", "", ""},
      {"no second button, template", R"(isTamplateData="true" _videoData="A")", "img/4", "pkg/4"},
      {"no second button", R"(_videoData="A")", "img/4", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case, because the row attributes are fixed when the scene text is
    // loaded.
    RowListScene fresh;
    fresh.build(R"(isImageLoadingMain="false" rowCellSize="200")", c.row, 8);
    setBgButton& a = fresh.button(4, "A");
    EXPECT_EQ(a.urlPath, c.aUrl);
    EXPECT_EQ(a.zipData, c.aZip);
  }
}

TEST_F(RowListTest, OnlyTheRowsInViewExistAndScrollingReusesThem) {
  build(R"(isImageLoadingMain="false" isDoubleInRow="true" rowCellSize="200")", R"(_videoData="A" _videoData1="B")",
        5000);
  EXPECT_EQ(list().numberOfCells(), 2500);
  // 1000 units of view hold five rows of 200.
  const int made = rowNodes();
  // Five full rows, plus one more for a position where the view cuts through a row at each end.
  EXPECT_LE(made, 6);
  EXPECT_EQ(list().visibleIndexes().front(), 0);

  setBgButton& far = button(2000, "A");
  EXPECT_EQ(far.urlPath, "img/4000");
  // Same row as above, so this second jump does not give the node behind "far" to another row.
  EXPECT_EQ(button(2000, "B").urlPath, "img/4001");
  EXPECT_EQ(list().visibleCell(2000)->name(), "[Row] Data_2000");
  EXPECT_EQ(rowNodes(), made) << "no new row nodes for rows further down";
  EXPECT_EQ(button(2499, "B").urlPath, "img/4999");
}

TEST_F(RowListTest, ListsBuiltAgainShowTheirAddressesFromTheFirst) {
  build(R"(isImageLoadingMain="false" rowCellSize="200")", R"(_videoData="A")", 3);
  data().BG_urlPath = addresses("new/", 4);
  // The rows are rebuilt within the call: the checks below run without another frame. The fourth
  // row shows that the count follows the new addresses.
  controller().LoadData();
  EXPECT_EQ(list().numberOfCells(), 4);
  EXPECT_EQ(button(0, "A").urlPath, "new/0");
  EXPECT_EQ(button(3, "A").urlPath, "new/3");
}

TEST_F(RowListTest, AddressesAddedAtTheEndKeepTheShownRowsAndThePosition) {
  build(R"(isImageLoadingMain="false" isDoubleInRow="true" rowCellSize="200")", R"(_videoData="A" _videoData1="B")",
        25);
  // At 1000 with rows of 200 the view covers rows 5 to 9, so row 6 is in view and has a node to
  // compare later.
  list().setScrollPosition(1000);
  Node* shown = list().visibleCell(6);
  ASSERT_NE(shown, nullptr);
  ASSERT_FALSE(button(12, "B").node().activeSelf()) << "the last row is half full";
  // button(12) above scrolled towards the end, so the position is put back before the append.
  list().setScrollPosition(1000);

  // The first 25 addresses are the same as before, so this only lengthens the list. Thirty
  // addresses make 15 rows where 25 made 13.
  data().BG_urlPath = addresses("img/", 30);
  controller().AppendData();
  EXPECT_EQ(list().numberOfCells(), 15);
  EXPECT_FLOAT_EQ(controller().totalDataNo, 15.0f);
  // The position and the node of row 6 are checked before the button() calls below, which scroll
  // the list.
  EXPECT_EQ(list().scrollPosition(), 1000.0f);
  EXPECT_EQ(list().visibleCell(6), shown) << "a shown row keeps its node and its buttons";
  EXPECT_EQ(button(12, "B").urlPath, "img/25") << "the half-full row gets the next address";
  EXPECT_TRUE(button(12, "B").node().activeSelf());
  EXPECT_EQ(button(14, "B").urlPath, "img/29");
  EXPECT_EQ(button(0, "A").urlPath, "img/0");
}

TEST_F(RowListTest, AnEmptyListHasNoRows) {
  // No addresses and no button attributes: the list must cope with both and make no node beyond
  // the prototype.
  build("", "", 0);
  EXPECT_EQ(list().numberOfCells(), 0);
  EXPECT_EQ(rowNodes(), 0);
}

}  // namespace
}  // namespace letrova
