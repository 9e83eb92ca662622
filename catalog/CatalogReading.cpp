/*
 * Turns cached catalog files into filled pickers, sticker tabs and the pattern and font lists, and
 * the packaged colour list into buttons. ReadingJSON gathers paths and server prefixes from the
 * scene; the readPickers task has them read, possibly on a worker, and touches the node tree only
 * once the result is back. fill serves the plain pickers and the sticker list of each category
 * alike. m_reading ties the calls together: a task whose number is no longer the current one ends
 * without changing a picker.
 */
#include "catalog/CatalogReading.h"

#include <exception>
#include <filesystem>
#include <iterator>
#include <utility>

#include "catalog/CatalogFiles.h"
#include "catalog/FontCatalogReader.h"
#include "catalog/MultipleCellTypesDemo.h"
#include "catalog/PatternCatalogReader.h"
#include "catalog/ScrollingData.h"
#include "catalog/setBgButton.h"
#include "platform/controls/Toggle.h"
#include "platform/controls/ToggleGroup.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/StoragePaths.h"
#include "platform/formats/FormatError.h"
#include "platform/formats/IoError.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/workers/WorkerPool.h"
#include "shell/Const.h"
#include "shell/StorageFolders.h"

namespace letrova {

void CatalogReading::beforeFirstFrame() { ReadingColors(); }

// Appends, so addresses already in the picker stay in front: a list of 3 given 2 more holds 5, the
// new ones at indexes 3 and 4. With a null picker (a field left unset, or a list node without a
// ScrollingData) the addresses are dropped.
void CatalogReading::fill(ScrollingData* picker, std::vector<std::string> addresses) {
  if (!picker) return;
  picker->BG_urlPath.insert(picker->BG_urlPath.end(), std::make_move_iterator(addresses.begin()),
                            std::make_move_iterator(addresses.end()));
  auto* rows = picker->node().getComponent<MultipleCellTypesDemo>();
  if (rows && rows->loaded()) rows->LoadData();
}

void CatalogReading::ReadingJSON() {
  const Scene& here = scene();
  auto cached = [&here](std::string_view folder, const std::string& address) {
    return CatalogFiles::cachedPath(here, folder, address);
  };
  // What the reading needs is gathered here, before the task starts, so the work handed to the
  // pool captures neither the scene nor this part. Without a pattern picker the pattern path stays
  // empty.
  PickerCatalogFiles files{
      cached(StorageFolders::kBgImagesJson, Const::bg_images_json()),
      cached(StorageFolders::kFrameImagesJson, Const::frame_images_json()),
      cached(StorageFolders::kStickerImagesCatJson, Const::sticker_categoryImg_json()),
      cached(StorageFolders::kStickerImagesContentJson, Const::sticker_contentImg_json()),
      PatternButtonScrollContent ? cached(StorageFolders::kPatternImagesJson, Const::pattern_images_json())
                                 : std::filesystem::path(),
      CatalogFiles::sizeLimit(here),
      Const::bg_images_path(),
      Const::frame_images_path(),
      Const::sticker_contentImg_path(),
      Const::pattern_images_path()};
  // Counted up before the task gets its number: the first call passes 1, a second makes m_reading
  // 2, and the first task, resuming with 1, sees that it was superseded.
  hub().startTask(readPickers(std::move(files), ++m_reading), "catalog readers: the picker catalogs");
}

Task CatalogReading::readPickers(PickerCatalogFiles files, int reading) {
  WorkerPool* pool = CatalogFiles::poolFor(
      scene(), {files.backgrounds, files.frames, files.stickerCategories, files.stickers, files.patterns});
  // Moves the paths out of files, so the pool has to be chosen before this line.
  auto work = [files = std::move(files)] { return PickerCatalogRead::read(files); };
  PickerCatalogRead read = co_await onWorkers(pool, std::move(work));
  if (reading != m_reading) co_return;  // a later call reads the files again
  // Messages gathered during the reading are written only here, after the check above, so a
  // superseded reading leaves no lines in the log.
  scene().log().write(read.logged);
  if (read.backgrounds) fill(bgButtonScrollContent.get(), std::move(*read.backgrounds));
  if (read.frames) fill(FramesButtonScrollContent.get(), std::move(*read.frames));
  // Stickers are matched to tabs by position, so they travel with the names; without categories
  // they are dropped.
  if (read.stickerCategories) makeStickerTabs(*read.stickerCategories, std::move(read.stickers));
  if (read.patterns) fill(PatternButtonScrollContent.get(), std::move(*read.patterns));
  readPatternList();
  readFonts();
}

void CatalogReading::makeStickerTabs(const std::vector<std::string>& names,
                                     std::optional<std::vector<std::vector<std::string>>> stickers) {
  Node* tabParent = stickerCategoryParent ? &stickerCategoryParent->node() : nullptr;
  // Tabs of earlier calls stay in the list, so this call's tabs begin at first: with 3 tabs
  // present and 2 names, the new ones land at 3 and 4, and stickers[1] goes to the tab at 4.
  const std::size_t first = stickerContentList.size();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!stickerCategoryPrototype || !tabParent || !stickerContentPrototype || !stickerContentParent) break;
    Node& tab = clone(*stickerCategoryPrototype, *tabParent);
    tab.setName(names[i]);
    tab.setActive(true);
    Node& list = clone(*stickerContentPrototype, *stickerContentParent);
    list.setName(tab.name() + "_ContentScroll");
    // The second loop finds the list again through this button's cat_ScrollerObject, so a tab
    // without a setBgButton gets no stickers.
    if (auto* button = tab.getComponent<setBgButton>()) button->setStickerCatImageData(names[i], list);
    if (auto* toggle = tab.getComponent<Toggle>()) {
      toggle->setGroup(stickerCategoryParent.get());
      toggle->setIsOn(i == 0);
    }
    // The first list shows, the others wait for their tab, whatever the prototype's own state.
    list.setActive(i == 0);
    stickerContentList.emplace_back(tab);
  }
  if (!stickers) return;
  // Category t's stickers go to the tab made for it (none when the screens give no tab prototype).
  for (std::size_t t = 0; t < stickers->size() && first + t < stickerContentList.size(); ++t) {
    const NodeRef& tab = stickerContentList[first + t];
    auto* button = tab ? tab->getComponent<setBgButton>() : nullptr;
    Node* list = button ? button->cat_ScrollerObject.get() : nullptr;
    if (list) fill(list->getComponent<ScrollingData>(), std::move((*stickers)[t]));
  }
}

void CatalogReading::readPatternList() {
  // The pattern panel's own list, when the screens give it one.
  PatternCatalogReader* list = hub().findPart<PatternCatalogReader>();
  if (!list || !list->patternItemPrototype || !list->patternItemParent) return;
  try {
    list->readPatternCatalog();
  } catch (const FormatError& error) {
    hub().scene().log().warn(std::string("catalog skipped: ") + error.what());
  }
}

void CatalogReading::readFonts() {
  // Last, so that a font catalog that cannot be read leaves every other picker filled.
  FontCatalogReader* fonts = hub().findPart<FontCatalogReader>();
  // setDetailsButtons throws SceneError when a catalog is cached but either node is unset;
  // checking first makes screens without a font list a quiet skip.
  if (!fonts || !fonts->fontBtn || !fonts->fontBtnParent) return;
  try {
    fonts->setDetailsButtons();
  } catch (const FormatError& error) {
    hub().scene().log().warn(std::string("font list not made: ") + error.what());
  } catch (const IoError& error) {
    // A cached catalog that cannot be read or is larger than its download could be.
    hub().scene().log().warn(std::string("font list not made: ") + error.what());
  }
}

void CatalogReading::ReadingColors() {
  DeviceServices* device = hub().scene().services().find<DeviceServices>();
  StoragePaths* storage = device ? device->storage.get() : nullptr;
  if (!storage || !colorButton || !colorButtonParent) return;
  std::string assets;
  try {
    assets = storage->packagedAssetsFolder();
  } catch (const std::exception& error) {
    hub().scene().log().warn(std::string("per-letter colours not read: ") + error.what());
    return;
  }
  // No size is passed, so the default catalog limit applies, not the scene's own. For a file that
  // exists but is unusable, read has already logged the warning.
  const auto sets = CatalogFiles::read(assets + std::string(StorageFolders::kSeperateColorJson), hub().scene().log());
  if (!sets) return;
  for (const Json& set : JsonReader::arrayOf(*sets, "BG_IMAGES")) {
    Node& button = clone(*colorButton, *colorButtonParent);
    button.setActive(true);
    // An element that is not a string still gets its button, with empty text, so the buttons match
    // the list's elements one to one.
    if (auto* colours = button.getComponent<setBgButton>())
      colours->setColors(set.is_string() ? set.get<std::string>() : "");
  }
}

// m_reading is not bound: only ReadingJSON may advance it, or a running task would misjudge
// whether it is current.
void CatalogReading::bind(PartBuilder<layerCreator, CatalogReading>& b) {
  b.field("bgButtonScrollContent", &CatalogReading::bgButtonScrollContent)
      .field("FramesButtonScrollContent", &CatalogReading::FramesButtonScrollContent)
      .field("PatternButtonScrollContent", &CatalogReading::PatternButtonScrollContent)
      .field("stickerCategoryPrototype", &CatalogReading::stickerCategoryPrototype)
      .field("stickerContentPrototype", &CatalogReading::stickerContentPrototype)
      .field("stickerCategoryParent", &CatalogReading::stickerCategoryParent)
      .field("stickerContentParent", &CatalogReading::stickerContentParent)
      .field("stickerContentList", &CatalogReading::stickerContentList)
      .field("colorButton", &CatalogReading::colorButton)
      .field("colorButtonParent", &CatalogReading::colorButtonParent);
  b.operation("ReadingJSON", &CatalogReading::ReadingJSON).operation("ReadingColors", &CatalogReading::ReadingColors);
}

}  // namespace letrova
