#include "catalog/MultipleCellTypesDemo.h"

#include <string>

#include "catalog/CellViewRow.h"
#include "catalog/ScrollingData.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneError.h"

namespace letrova {

void MultipleCellTypesDemo::beforeFirstFrame() {
  if (RecyclingListView* list = scroller.get()) list->setDelegate(this);
  if (isDirectLoading) LoadData();
}

std::size_t MultipleCellTypesDemo::rowsFor(std::size_t n) const {
  return !isImageLoadingMain && isDoubleInRow ? (n + 1) / 2 : n;
}

std::size_t MultipleCellTypesDemo::addressCount() const {
  const ScrollingData* addresses = node().getComponent<ScrollingData>();
  return addresses ? addresses->BG_urlPath.size() : 0;
}

void MultipleCellTypesDemo::LoadData() {
  // Row numbers start from 0 at every build, so that a list built again shows its addresses from the first.
  counter = 0;
  _data.clear();
  AppendData();
}

void MultipleCellTypesDemo::AppendData() {
  const bool rebuild = !m_loaded || _data.empty();
  const std::size_t before = rebuild ? 0 : m_addresses;
  m_addresses = addressCount();
  const std::size_t rows = rowsFor(m_addresses);
  totalDataNo = static_cast<float>(rows);
  _data.reserve(rows);
  while (_data.size() < rows) {
    RowData row;
    row.userHighScore = counter++;
    _data.push_back(row);
  }
  m_loaded = true;
  if (RecyclingListView* list = scroller.get()) {
    list->setDelegate(this);
    if (rebuild) {
      list->reloadData();
    } else {
      // The row that held the old last address may have had room for a new one: from it on, rows are asked again.
      list->reloadFrom(static_cast<int>(rowsFor(before + 1)) - 1);
    }
  }
}

int MultipleCellTypesDemo::GetNumberOfCells(RecyclingListView&) { return static_cast<int>(_data.size()); }

float MultipleCellTypesDemo::GetCellViewSize(RecyclingListView&, int) {
  return isImageLoadingMain ? kMainRowSize : rowCellSize;
}

Node& MultipleCellTypesDemo::GetCellView(RecyclingListView& list, int dataIndex, int) {
  Node* prototype = rowCellViewPrototype.get();
  if (!prototype) throw SceneError("row list on '" + node().path() + "' has no rowCellViewPrototype");
  Node& row = list.getCellView(*prototype);
  const RowData& record = _data.at(static_cast<std::size_t>(dataIndex));
  row.setName("[Row] " + record.userName + "_" + std::to_string(dataIndex));
  if (auto* cell = row.getComponent<CellViewRow>()) {
    // A row prototype kept outside the list's subtree does not know the list; the list tells it.
    if (!cell->parentObject) cell->parentObject = node().getComponent<ScrollingData>();
    if (!cell->paddingObject) cell->paddingObject = node();
    cell->SetData(record);
  }
  return row;
}

void MultipleCellTypesDemo::bind(ClassBuilder<MultipleCellTypesDemo>& b) {
  b.field("scroller", &MultipleCellTypesDemo::scroller)
      .field("rowCellViewPrototype", &MultipleCellTypesDemo::rowCellViewPrototype)
      .field("isDirectLoading", &MultipleCellTypesDemo::isDirectLoading)
      .field("rowCellSize", &MultipleCellTypesDemo::rowCellSize)
      .field("isDoubleInRow", &MultipleCellTypesDemo::isDoubleInRow)
      .field("isImageLoadingMain", &MultipleCellTypesDemo::isImageLoadingMain)
      .field("totalDataNo", &MultipleCellTypesDemo::totalDataNo)
      .field("counter", &MultipleCellTypesDemo::counter);
  b.operation("LoadData", &MultipleCellTypesDemo::LoadData);
  b.operation("AppendData", &MultipleCellTypesDemo::AppendData);
}

}  // namespace letrova
