/*
 * Turns the cached pattern catalog into nodes: each accepted entry becomes a clone of the
 * prototype, and PatternItem::setAddress then asks the image cache for its picture. Items are
 * added to what the parent already holds; nothing is removed here.
 */
#include "catalog/PatternCatalogReader.h"

#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "catalog/PatternItem.h"
#include "platform/formats/JsonReader.h"
#include "platform/net/RelativeAddress.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneError.h"
#include "shell/Const.h"
#include "shell/StorageFolders.h"

namespace letrova {

void PatternCatalogReader::readPatternCatalog() {
  const std::filesystem::path file =
      StorageFolders::path(scene(), StorageFolders::kPatternImagesJson, lastPathSegment(Const::pattern_images_json()));
  std::error_code error;
  // With the error_code overload, a path whose status cannot be read counts as absent instead of
  // throwing.
  if (!std::filesystem::is_regular_file(file, error)) return;
  // Tested after the file, so a scene without these nodes fails only once a catalog is there.
  if (!patternItemPrototype || !patternItemParent) {
    throw SceneError("layerCreator: 'patternItemPrototype' or 'patternItemParent' is not set");
  }
  const Json catalog = JsonReader::parseFile(file);
  for (const Json& entry : JsonReader::arrayOf(catalog, "PATTERN_IMAGES")) {
    std::string address;
    try {
      // Joined before the clone is made, so a refused entry leaves no empty item in the list.
      address = joinRelativeAddress(Const::pattern_images_path(), JsonReader::textOf(entry, "image"));
    } catch (const std::invalid_argument& refused) {
      hub().scene().log().info(std::string("pattern list: ") + refused.what());
      continue;
    }
    Node& item = clone(*patternItemPrototype, *patternItemParent);
    if (!item.activeSelf()) item.setActive(true);
    item.setName(std::string(lastPathSegment(address)));
    PatternItem* pattern = item.getComponent<PatternItem>();
    if (!pattern) throw SceneError("layerCreator: 'patternItemPrototype' carries no PatternItem");
    // Called last, when the item is active and named, because it starts the picture request with
    // the item's own node as receiver.
    pattern->setAddress(address);
  }
}

void PatternCatalogReader::bind(PartBuilder<layerCreator, PatternCatalogReader>& b) {
  b.field("patternItemPrototype", &PatternCatalogReader::patternItemPrototype);
  b.field("patternItemParent", &PatternCatalogReader::patternItemParent);
  b.operation("readPatternCatalog", &PatternCatalogReader::readPatternCatalog);
}

}  // namespace letrova
