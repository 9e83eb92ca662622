/*
 * Decrypts the cached font catalog and clones one list item per entry. The whole text is decrypted
 * and parsed before the first clone, so a damaged file leaves the list as it was. After that
 * entries are handled singly: one whose name is refused loses its own item and the loop goes on.
 */
#include "catalog/FontCatalogReader.h"

#include "catalog/CatalogFiles.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "catalog/CryptoHelper.h"
#include "catalog/FontSelection.h"
#include "platform/controls/ToggleGroup.h"
#include "platform/formats/FileIo.h"
#include "platform/formats/FormatError.h"
#include "platform/formats/JsonReader.h"
#include "platform/net/RelativeAddress.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneError.h"
#include "shell/Const.h"
#include "shell/StorageFolders.h"

namespace letrova {

void FontCatalogReader::setDetailsButtons() {
  const std::filesystem::path file =
      StorageFolders::path(scene(), StorageFolders::kFontsJson, lastPathSegment(Const::watermark_fonturl()));
  // With an error code the check does not throw; a file whose state cannot be read counts as
  // missing.
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return;
  // Tested after the file check, so unset nodes raise an error only when there is a catalog to
  // show.
  if (!fontBtn || !fontBtnParent) throw SceneError("layerCreator: 'fontBtn' or 'fontBtnParent' is not set");

  std::string plain;
  try {
    // Held to the size of its download, as every cached catalog.
    const Bytes cipher = readRegularFile(file, CatalogFiles::sizeLimit(scene()));
    plain = CryptoHelper::encryptName(std::string(cipher.begin(), cipher.end()), Const::suhyxo_zqrj_QaiuzkyNueb());
  } catch (const FormatError& failure) {
    // The decryption is given only text and cannot name the file, so its path is put in front
    // here; the parse below receives the path itself.
    throw FormatError(file.string() + ": " + failure.what());
  }
  const Json catalog = JsonReader::parse(plain, file.string());
  ToggleGroup* group = fontBtnParent->getComponent<ToggleGroup>();
  for (const Json& entry : JsonReader::arrayOf(catalog, "FONT_CONTENT")) {
    const std::string asset = JsonReader::textOf(entry, "android_asset");
    Node& item = clone(*fontBtn, *fontBtnParent);
    if (!item.activeSelf()) item.setActive(true);
    // An entry without the field gives an empty asset, and still gets an item.
    item.setName(asset);
    FontSelection* selection = item.getComponent<FontSelection>();
    if (!selection) throw SceneError("layerCreator: 'fontBtn' carries no FontSelection");
    try {
      selection->setFontData(group, nullptr, asset);
    } catch (const std::invalid_argument& refused) {
      // A name that would leave the font server's package folder: the item goes again.
      hub().scene().log().info(std::string("font list: ") + refused.what());
      // The clone already hangs under the parent when setFontData refuses the name, so it has to
      // be destroyed explicitly.
      hub().scene().destroy(item);
    }
  }
}

void FontCatalogReader::bind(PartBuilder<layerCreator, FontCatalogReader>& b) {
  b.field("fontBtn", &FontCatalogReader::fontBtn);
  b.field("fontBtnParent", &FontCatalogReader::fontBtnParent);
  b.operation("setDetailsButtons", &FontCatalogReader::setDetailsButtons);
}

}  // namespace letrova
