/*
 * Brings font files from the device into the editor's font list. A path from the picker or a drop
 * goes through addFontFile, which checks the file in memory, keeps a copy, and has listFont make
 * or reuse its item before the font is applied. At start beforeFirstFrame sends the kept copies
 * through the same listFont, but applies none of them. Items are told apart by node name alone, so
 * a second font of the same name takes over the existing item.
 */
#include "catalog/FontFiles.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "catalog/FontCatalogReader.h"
#include "catalog/FontSelection.h"
#include "platform/controls/Toggle.h"
#include "platform/controls/ToggleGroup.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/GalleryService.h"
#include "platform/net/DownloadService.h"
#include "platform/formats/FileIo.h"
#include "platform/formats/SafePath.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/views/TextView.h"
#include "shell/Const.h"

namespace letrova {

namespace fs = std::filesystem;

namespace {

constexpr const char* kItemPrefix = "File_";

// kFolder starts with a slash, so it is joined as text: the path operator / would take it as
// absolute and drop the data root. With an empty root the result would be "/FONTS/FILES" itself,
// so callers test the root first.
fs::path folder(const Scene& scene) { return fs::path(Const::appDataStorePath(scene) + FontFiles::kFolder); }

}  // namespace

bool FontFiles::isFontFileName(const std::string& name) {
  // The extension runs from the last dot: "Title.OTF" gives ".OTF" and passes once lowered, while
  // a file named just ".ttf" has no extension and is refused.
  std::string extension = fs::path(name).extension().string();
  // Taken as unsigned char because tolower is undefined for negative values, which bytes of
  // non-ASCII names can be.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".ttf" || extension == ".otf" || extension == ".ttc";
}

void FontFiles::addFontFromFile() {
  auto* device = hub().scene().services().find<DeviceServices>();
  if (!device || !device->gallery) return;
  try {
    device->gallery->pickImage(kPickerTitle, kPickerMimeType, [this](const std::optional<std::string>& path) {
      if (path) addFontFile(*path);
    });
  } catch (const std::exception& error) {
    hub().scene().log().warn(std::string("font picker: ") + error.what());
    hub().showToast("No file picker is available.");
  }
}

bool FontFiles::addFontFile(const std::string& path) {
  const std::string name = fs::path(path).filename().string();
  gfx::FontPtr font;
  try {
    // Each refusal is thrown, so that all of them end in the one handler below: the reason goes to
    // the log, the user sees one fixed message.
    if (!isFontFileName(name)) throw std::runtime_error("not a .ttf, .otf or .ttc file");
    std::error_code error;
    const auto size = fs::file_size(path, error);
    // The same bound as a downloaded font.
    const DownloadService* downloads = hub().scene().services().find<DownloadService>();
    const std::uint64_t limit = (downloads ? downloads->limits() : DownloadLimits{}).bodyLimit(DownloadKind::Font);
    // Tested before the file is read, so an oversized one is never taken into memory.
    if (error || size > limit) throw std::runtime_error("missing, or larger than a font may be");
    Bytes bytes = readWholeFile(path);
    font = gfx::Font::loadMemory(bytes, name);
    if (!font->hasCharacters()) throw std::runtime_error("the font has no glyphs for any character");
    if (Const::appDataStorePath(hub().scene()).empty()) throw std::runtime_error("no data folder to keep it in");
    fs::create_directories(folder(hub().scene()));
    // Written last, when every check has passed, so a refused file leaves an earlier copy of that
    // name alone.
    atomicReplace(safeJoin(folder(hub().scene()).string(), name), bytes);
  } catch (const std::exception& failure) {
    hub().scene().log().warn("font file " + path + ": " + failure.what());
    hub().showToast(kNotAFontMessage);
    return false;
  }
  // Without a font list there is no item to select, yet the copy is kept and the result is still
  // true.
  if (Node* item = listFont(font))
    if (auto* selection = item->getComponent<FontSelection>()) {
      // Switching the toggle on only marks the item; the font is set by applyFont, which a press
      // would otherwise call.
      if (auto* toggle = item->getComponent<Toggle>()) toggle->setIsOn(true);
      selection->applyFont();
    }
  return true;
}

Node* FontFiles::listFont(const gfx::FontPtr& font) {
  auto* reader = hub().findPart<FontCatalogReader>();
  Node* parent = reader ? reader->fontBtnParent.get() : nullptr;
  if (!reader || !reader->fontBtn || !parent) return nullptr;
  const std::string itemName = kItemPrefix + font->name();
  Node* item = parent->find(itemName);
  if (!item) {
    item = &clone(*reader->fontBtn, *parent);
    if (!item->activeSelf()) item->setActive(true);
    item->setName(itemName);
  }
  const Node* add = addFontItem.get();
  // Each call puts its item directly under "Add font": with that at index 0, the new item takes 1
  // and the previous one moves to 2.
  if (add && add->parent() == parent) item->setSiblingIndex(add->siblingIndex() + 1);
  if (auto* selection = item->getComponent<FontSelection>()) {
    // On the device already: no lock, no download.
    selection->defaultText = true;
    selection->myFont = font;
    if (selection->myFontName) selection->myFontName->setFont(font);
    if (selection->assetLabel) selection->assetLabel->setText(font->name());
    if (Node* lock = selection->lockObject.get()) lock->setActive(false);
  }
  if (auto* toggle = item->getComponent<Toggle>()) toggle->setGroup(parent->getComponent<ToggleGroup>());
  return item;
}

void FontFiles::beforeFirstFrame() {
  if (Const::appDataStorePath(hub().scene()).empty()) return;
  std::error_code error;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(folder(hub().scene()), error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file(error) && isFontFileName(it->path().filename().string())) files.push_back(it->path());
  // Newest name last, so that the list reads in name order below "Add font".
  std::sort(files.rbegin(), files.rend());
  // Names A, B, C are listed as C, B, A; each goes above the one before, so A ends on top.
  for (const fs::path& file : files) {
    // Caught per file, so one broken font does not keep the others off the list.
    try {
      // From the file, so that a draft links it rather than copying its bytes.
      const gfx::FontPtr font = gfx::Font::loadFile(file);
      if (font->hasCharacters()) listFont(font);
    } catch (const std::exception& failure) {
      hub().scene().log().warn("font file " + file.string() + ": " + failure.what());
    }
  }
}

void FontFiles::bind(PartBuilder<layerCreator, FontFiles>& b) {
  b.field("addFontItem", &FontFiles::addFontItem);
  b.operation("addFontFromFile", &FontFiles::addFontFromFile);
  b.operation("addFontFile", &FontFiles::addFont, {"path"});
}

}  // namespace letrova
