#pragma once
// The row list controller: it sits on the node of a ScrollingData and feeds the recycling list view `scroller`
// with rows of item buttons for that address list. Only the rows in view (and a margin) exist as nodes; a row that
// leaves the view is reused for one that enters it and gets that row's record (CellViewRow::SetData), so a list of
// thousands of pictures holds a screenful of buttons and requests pictures only for the rows shown.
//
// Row count, from the n addresses of the list:
//   isImageLoadingMain set     n rows of 373 units (one per address, as the home template rows use)
//   isDoubleInRow set          n / 2 rows, rounded up, of rowCellSize (two items a row; a half-full last row)
//   otherwise                  n rows of rowCellSize
//
// The rows are built from what the list holds when LoadData runs: before the list's first frame when
// isDirectLoading is set, and again when a reader calls it after filling the list.

#include <vector>

#include "catalog/RowData.h"
#include "platform/controls/RecyclingListView.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace letrova {

class MultipleCellTypesDemo : public Component, public RecyclingListDelegate {
 public:
  // The row size when isImageLoadingMain is set.
  static constexpr float kMainRowSize = 373.0f;

  // ---- Set by the screen description ----

  Ref<RecyclingListView> scroller;  // the list view this controller feeds
  NodeRef rowCellViewPrototype;     // one row, carrying a CellViewRow
  bool isDirectLoading = false;     // build the rows when the list is first shown
  float rowCellSize = 0.0f;         // the row size when isImageLoadingMain is clear
  bool isDoubleInRow = false;       // two items a row
  bool isImageLoadingMain = true;   // one row per address, each kMainRowSize long

  // ---- State ----

  std::vector<RowData> _data;  // the rows
  float totalDataNo = 0.0f;    // how many rows LoadData made
  int counter = 0;             // the row number of the next row LoadData makes

  // Builds the rows from the ScrollingData on this node (see the top of this file) and reloads the list view.
  void LoadData();
  // For a list whose ScrollingData got more addresses after the ones it had (a catalog read in steps): adds their
  // rows and keeps the rows already made, with their buttons and the scroll position. Builds the rows as LoadData
  // when they were never built.
  void AppendData();
  // True once LoadData has run.
  bool loaded() const { return m_loaded; }

  // ---- The list view's delegate ----

  int GetNumberOfCells(RecyclingListView& scroller) override;
  float GetCellViewSize(RecyclingListView& scroller, int dataIndex) override;
  // A row of rowCellViewPrototype from the list view, named "[Row] Data_<dataIndex>", showing row dataIndex.
  Node& GetCellView(RecyclingListView& scroller, int dataIndex, int cellIndex) override;

  static void bind(ClassBuilder<MultipleCellTypesDemo>& b);

 protected:
  void beforeFirstFrame() override;

 private:
  // The rows for n addresses.
  std::size_t rowsFor(std::size_t n) const;
  // The number of addresses the rows were last built for.
  std::size_t addressCount() const;

  bool m_loaded = false;
  std::size_t m_addresses = 0;  // the addresses the rows were built for
};

}  // namespace letrova
