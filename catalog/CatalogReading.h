#pragma once
// The readers of the cached picker catalogs, a part of the editor controller. ReadingJSON runs once per start,
// after the last catalog download (or at once when offline), in this order: backgrounds, frames, sticker
// categories with their stickers, patterns, and last the font list (setDetailsButtons). Each catalog is read on
// its own: a missing file skips it silently, a file that is not JSON skips it with a warning naming the file and
// the place, and the readers after it still run. ReadingColors makes the per-letter colour buttons from the colour
// list shipped with the app; the part runs it before its first frame.
//
// The background, frame, sticker and pattern catalogs are read on the scene's worker pool (PickerCatalogRead; at
// once when they are small, or in a scene without one: CatalogFiles::poolFor), so that a catalog as large as a download may be does not hold a frame; the
// pickers are filled and the tabs made on the UI thread when that reading is handed back, then the pattern list
// and the font list are made. A later ReadingJSON supersedes a reading still under way.
//
// A reader only fills address lists and makes the category tabs and colour buttons; the row lists show the
// addresses (a list already built is built again), and each item button fetches its own picture.

#include <optional>
#include <string>
#include <vector>

#include "catalog/PickerCatalogRead.h"
#include "hub/HubPart.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Task.h"

namespace letrova {

class Node;
class ScrollingData;
class ToggleGroup;

class CatalogReading : public HubPart {
 public:
  // ---- Set by the screen description ----

  Ref<ScrollingData> bgButtonScrollContent;       // the background picker's addresses
  Ref<ScrollingData> FramesButtonScrollContent;   // the frame picker's addresses
  Ref<ScrollingData> PatternButtonScrollContent;  // the pattern picker's addresses
  NodeRef stickerCategoryPrototype;               // a sticker category tab: a toggle with a setBgButton
  NodeRef stickerContentPrototype;                // the sticker list of one category: a node with a ScrollingData
  Ref<ToggleGroup> stickerCategoryParent;         // parent and toggle group of the category tabs
  NodeRef stickerContentParent;                   // parent of the per-category sticker lists
  NodeRef colorButton;                            // a per-letter colour button with a setBgButton
  NodeRef colorButtonParent;                      // parent of the colour buttons

  // ---- Made by the readers ----

  std::vector<NodeRef> stickerContentList;  // the category tabs, in catalog order

  // Reads the cached background, frame, sticker and pattern catalogs, then the font catalog (see the top of this
  // file).
  void ReadingJSON();
  // Makes one per-letter colour button per set of the packaged colour list (nothing when it is missing).
  void ReadingColors();

  static void bind(PartBuilder<layerCreator, CatalogReading>& b);

 protected:
  void beforeFirstFrame() override;

 private:
  // Adds addresses to a picker and builds its rows again when they were built already.
  static void fill(ScrollingData* picker, std::vector<std::string> addresses);
  // Reads the picker catalogs off the UI thread, then fills the pickers; reading counts the calls, so that a
  // superseded one drops its result.
  Task readPickers(PickerCatalogFiles files, int reading);
  // The sticker category tabs and their lists, then the stickers of each category (by the names' order) in them.
  void makeStickerTabs(const std::vector<std::string>& names,
                       std::optional<std::vector<std::vector<std::string>>> stickers);
  // The pattern panel's list, when the screens give it one.
  void readPatternList();
  // The font list, when the screens give it one.
  void readFonts();

  int m_reading = 0;  // the calls of ReadingJSON so far
};

}  // namespace letrova
