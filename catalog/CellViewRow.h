#pragma once
// One row of a catalog row list: one item button, or two side by side. The row list controller hands it the
// record of the row it shows (SetData), also each time the recycling list reuses it for another row; the row
// then gives its buttons the addresses of that row's items:
//
//   one item (isAudioData set), template row   _videoData: picture k and package k
//   one item, not a template row               nothing
//   two items, both buttons present            _videoData: item 2k, _videoData1: item 2k + 1
//   two items, no second button                _videoData: item k
//
// where k is the record's row number and a package address is passed for template rows only. A button whose item
// lies past the end of the list is hidden (a recycled row must not go on showing the item of the row it showed
// before); one with an item is shown.

#include "catalog/RowData.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace letrova {

class ScrollingData;
class setBgButton;

class CellViewRow : public Component {
 public:
  // The record of the row shown now.
  RowData _rowData;
  // The row shows one item (set) or two (clear).
  bool isAudioData = false;
  // The items are templates: their package addresses are passed along.
  bool isTamplateData = false;
  // The first (or only) item button, and the second of a two-item row (none in a one-button row).
  Ref<setBgButton> _videoData;
  Ref<setBgButton> _videoData1;
  // The node of the list's controller, and the address list of the list.
  NodeRef paddingObject;
  Ref<ScrollingData> parentObject;

  // Shows the row of record: fills the buttons as in the table above.
  void SetData(const RowData& record);

  static void bind(ClassBuilder<CellViewRow>& b);
};

}  // namespace letrova
