#include "catalog/CatalogReading.h"

#include <exception>

#include <nlohmann/json.hpp>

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
#include "shell/Const.h"
#include "shell/StorageFolders.h"

namespace letrova {

namespace {

std::optional<Json> readCached(const Scene& scene, std::string_view folder, const std::string& address) {
  return CatalogFiles::read(CatalogFiles::cachedPath(scene, folder, address), scene.log(),
                            CatalogFiles::sizeLimit(scene));
}

}  // namespace

void CatalogReading::beforeFirstFrame() { ReadingColors(); }

void CatalogReading::fill(ScrollingData* picker, std::vector<std::string> addresses) {
  if (!picker) return;
  picker->BG_urlPath.insert(picker->BG_urlPath.end(), addresses.begin(), addresses.end());
  auto* rows = picker->node().getComponent<MultipleCellTypesDemo>();
  if (rows && rows->loaded()) rows->LoadData();
}

void CatalogReading::ReadingJSON() {
  Log& log = hub().scene().log();
  if (auto backgrounds = readCached(scene(), StorageFolders::kBgImagesJson, Const::bg_images_json())) {
    fill(bgButtonScrollContent.get(),
         CatalogFiles::addresses(*backgrounds, "BG_IMAGES", "image", Const::bg_images_path(), log));
  }
  if (auto frames = readCached(scene(), StorageFolders::kFrameImagesJson, Const::frame_images_json())) {
    fill(FramesButtonScrollContent.get(),
         CatalogFiles::addresses(*frames, "FRAME_IMAGES", "image", Const::frame_images_path(), log));
  }
  readStickers();
  readPatterns();
  readFonts();
}

void CatalogReading::readStickers() {
  Log& log = hub().scene().log();
  const auto categories = readCached(scene(), StorageFolders::kStickerImagesCatJson, Const::sticker_categoryImg_json());
  if (!categories) return;
  const std::vector<std::string> names = CatalogFiles::texts(*categories, "STICKERS_IMAGES", "name");
  Node* tabParent = stickerCategoryParent ? &stickerCategoryParent->node() : nullptr;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!stickerCategoryPrototype || !tabParent || !stickerContentPrototype || !stickerContentParent) break;
    Node& tab = clone(*stickerCategoryPrototype, *tabParent);
    tab.setName(names[i]);
    tab.setActive(true);
    Node& list = clone(*stickerContentPrototype, *stickerContentParent);
    list.setName(tab.name() + "_ContentScroll");
    if (auto* button = tab.getComponent<setBgButton>()) button->setStickerCatImageData(names[i], list);
    if (auto* toggle = tab.getComponent<Toggle>()) {
      toggle->setGroup(stickerCategoryParent.get());
      toggle->setIsOn(i == 0);
    }
    // The first list shows, the others wait for their tab, whatever the prototype's own state.
    list.setActive(i == 0);
    stickerContentList.emplace_back(tab);
  }

  const auto stickers =
      readCached(scene(), StorageFolders::kStickerImagesContentJson, Const::sticker_contentImg_json());
  if (!stickers) return;
  std::vector<std::string> tabNames;
  for (const NodeRef& tab : stickerContentList) tabNames.push_back(tab ? tab->name() : std::string());
  const auto places = CatalogFiles::placeStickers(tabNames, *stickers, Const::sticker_contentImg_path(), log);
  for (std::size_t t = 0; t < places.size(); ++t) {
    auto* button = stickerContentList[t] ? stickerContentList[t]->getComponent<setBgButton>() : nullptr;
    Node* list = button ? button->cat_ScrollerObject.get() : nullptr;
    if (list) fill(list->getComponent<ScrollingData>(), places[t]);
  }
}

void CatalogReading::readPatterns() {
  Log& log = hub().scene().log();
  if (!PatternButtonScrollContent) {
  } else if (auto patterns = readCached(scene(), StorageFolders::kPatternImagesJson, Const::pattern_images_json())) {
    fill(PatternButtonScrollContent.get(),
         CatalogFiles::addresses(*patterns, "PATTERN_IMAGES", "image", Const::pattern_images_path(), log));
  }
  // The pattern panel's own list, when the screens give it one.
  PatternCatalogReader* list = hub().findPart<PatternCatalogReader>();
  if (!list || !list->patternItemPrototype || !list->patternItemParent) return;
  try {
    list->readPatternCatalog();
  } catch (const FormatError& error) {
    log.warn(std::string("catalog skipped: ") + error.what());
  }
}

void CatalogReading::readFonts() {
  // Last, so that a font catalog that cannot be read leaves every other picker filled.
  FontCatalogReader* fonts = hub().findPart<FontCatalogReader>();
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
  const auto sets = CatalogFiles::read(assets + std::string(StorageFolders::kSeperateColorJson), hub().scene().log());
  if (!sets) return;
  for (const Json& set : JsonReader::arrayOf(*sets, "BG_IMAGES")) {
    Node& button = clone(*colorButton, *colorButtonParent);
    button.setActive(true);
    if (auto* colours = button.getComponent<setBgButton>())
      colours->setColors(set.is_string() ? set.get<std::string>() : "");
  }
}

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
