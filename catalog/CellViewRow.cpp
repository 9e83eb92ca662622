/*
 * Translates a row number into one or two item indexes and lets fill show, hide and load the
 * button for each.
 */
#include "catalog/CellViewRow.h"

#include "catalog/ScrollingData.h"
#include "catalog/setBgButton.h"
#include "platform/scene/Node.h"

namespace letrova {

namespace {

// Gives button item i of the list, or hides it when the list has no item i.
void fill(setBgButton* button, const ScrollingData& list, std::size_t i, bool withPackage) {
  if (!button) return;
  const bool present = i < list.BG_urlPath.size();
  button->node().setActive(present);
  if (!present) return;
  // The package list may be shorter than the picture list; an item without an entry there gets an
  // empty package text.
  const std::string package = withPackage && i < list.tamplateZipFile.size() ? list.tamplateZipFile[i] : "";
  button->setBGImageData(list.BG_urlPath[i], package);
}

}  // namespace

void CellViewRow::SetData(const RowData& record) {
  _rowData = record;
  const ScrollingData* list = parentObject.get();
  // The sign is tested before the cast, since a negative number would become a huge index. The
  // buttons then keep their previous state.
  if (!list || record.userHighScore < 0) return;
  const auto k = static_cast<std::size_t>(record.userHighScore);
  if (isAudioData) {
    if (isTamplateData) fill(_videoData.get(), *list, k, true);
    return;
  }
  if (_videoData1) {
    // With 5 pictures, row 2 asks for items 4 and 5: item 4 is shown, and the second button is
    // hidden because 5 is past the end.
    fill(_videoData.get(), *list, 2 * k, isTamplateData);
    fill(_videoData1.get(), *list, 2 * k + 1, isTamplateData);
  } else {
    fill(_videoData.get(), *list, k, isTamplateData);
  }
}

void CellViewRow::bind(ClassBuilder<CellViewRow>& b) {
  b.field("isAudioData", &CellViewRow::isAudioData)
      .field("isTamplateData", &CellViewRow::isTamplateData)
      .field("_videoData", &CellViewRow::_videoData)
      .field("_videoData1", &CellViewRow::_videoData1)
      .field("paddingObject", &CellViewRow::paddingObject)
      .field("parentObject", &CellViewRow::parentObject);
}

}  // namespace letrova
