/*
 * Builds the editing canvas from a document in two passes. checkNumbers first goes through all
 * pages and throws at the first bad number; then buildPage and buildText make the layers and parse
 * the same texts again, this time without testing the result. Both passes look for files with
 * sourcePath and fileExists, because a sticker's numbers count only when its picture is on disk.
 * Pictures that are not there go to requestPicture. Text styling runs through hooks that act on
 * the selected layer, so buildText makes the layer before it calls them.
 */
#include "canvas/CanvasBuilder.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "canvas/FitToText.h"
#include "canvas/LayerOperations.h"
#include "canvas/objectEdit.h"
#include "document/DocumentError.h"
#include "document/ValueText.h"
#include "platform/formats/SafePath.h"
#include "platform/net/RelativeAddress.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/views/DropShadowEffect.h"
#include "platform/views/ImageView.h"
#include "platform/views/SoftMask.h"
#include "platform/views/TextView.h"
#include "shell/Const.h"
#include "shell/StorageFolders.h"

namespace letrova {

CanvasBuilder::Hooks& CanvasBuilder::hooks(const ComponentRegistry& registry) { return registry.hooks().get<Hooks>(); }

namespace {

namespace fs = std::filesystem;

// A missing element and an empty one read the same from here on. The static string allows a
// reference to be returned in both cases; the caller must not keep it longer than the optional it
// passed in.
const std::string& textOf(const std::optional<std::string>& text) {
  static const std::string kEmpty;
  return text ? *text : kEmpty;
}

// Where a named file of the document lies: in the template folder, or in its cache folder under the data root.
// The names come from outside: one that would leave its folder names no file.
std::string sourcePath(const Scene& scene, const std::string& folder, std::string_view cacheFolder,
                       const std::string& name) {
  if (!isSafeRelativeName(name)) return {};
  // The two are joined as they stand, so the folder must end in a slash: "tpl/" and "a.png" give
  // "tpl/a.png", while "tpl" would give "tpla.png".
  if (!folder.empty()) return folder + name;
  return StorageFolders::path(scene, cacheFolder, name).string();
}

bool fileExists(const std::string& path) {
  // Given an error code, is_regular_file answers false for a failed lookup instead of throwing. A
  // folder is not a regular file, so it counts as missing too.
  std::error_code error;
  return !path.empty() && fs::is_regular_file(path, error);
}

// A picture file the source holds, decoded; none when it cannot be decoded (the layer then shows no picture).
gfx::TexturePtr loadPicture(const std::string& path, Log& log) {
  try {
    return gfx::Texture::loadFile(path);
  } catch (const std::exception& error) {
    log.warn(std::string("canvas builder: ") + error.what());
    return nullptr;
  }
}

// A colour text of the document; a text that does not parse gives white.
Color colorOf(const std::optional<std::string>& text) { return parseColorText(textOf(text)).value_or(Color::white()); }

// Reads the numbers of the document before anything is built, naming the record and field of the first bad one.
class NumberReader {
 public:
  explicit NumberReader(std::string element) : m_element(std::move(element)) {}

  float number(const std::optional<std::string>& text, const char* field) const {
    if (const auto value = text ? parseNumberText(*text) : std::nullopt) return *value;
    throw fail(field, text ? "'" + *text + "' is not a number" : "the number is missing");
  }
  int integer(const std::optional<std::string>& text, const char* field) const {
    if (const auto value = text ? parseIntegerText(*text) : std::nullopt) return *value;
    throw fail(field, text ? "'" + *text + "' is not an integer" : "the integer is missing");
  }
  void direction(const std::optional<std::string>& text) const {
    const std::string& name = textOf(text);
    // The match is exact and case sensitive: "horizontal" throws, and so does a missing direction,
    // which textOf turns into an empty name.
    if (name != "Horizontal" && name != "Vertical" && name != "Angle" && name != "Diagonal") {
      throw fail("direction", "'" + name + "' is not a gradient direction (Horizontal, Vertical, Angle, Diagonal)");
    }
  }

 private:
  DocumentError fail(const char* field, const std::string& problem) const {
    return DocumentError("", 0, m_element + "/" + field, problem);
  }
  std::string m_element;
};

// Element paths count from 1, as in XPath: page index 0 gives ItemEntry[1].
std::string pageElement(std::size_t page) { return "/ItemDatabase/Data/ItemEntry[" + std::to_string(page + 1) + "]"; }

// Every number the build of this document from this source will read.
void checkNumbers(const Scene& scene, const ItemDatabase& document, const std::string& folder) {
  // The conditions in this function must mirror those of buildPage and buildText, which
  // dereference the parsed values untested. A number the build newly reads needs its check here
  // too, or a bad document would dereference an empty optional, which is undefined behaviour.
  const bool cacheSource = folder.empty();
  for (std::size_t p = 0; p < document.list.size(); ++p) {
    const ItemEntry& page = document.list[p];
    for (std::size_t s = 0; s < page.stickerDetails.size(); ++s) {
      const StickersDetails& sticker = page.stickerDetails[s];
      const std::string& name = textOf(sticker.StickerUrl);
      // buildPage leaves such a sticker out before reading its numbers, so a bad position in a
      // record without a picture does not reject the document.
      if (!fileExists(sourcePath(scene, folder, StorageFolders::kStickerImagesContent, name))) continue;
      const NumberReader read(pageElement(p) + "/stickerDetails/StickersDetails[" + std::to_string(s + 1) + "]");
      read.number(sticker.stickerPosX, "stickerPosX");
      read.number(sticker.stickerPosY, "stickerPosY");
      read.number(sticker.stickerHeight, "stickerHeight");
      read.number(sticker.stickerWidth, "stickerWidth");
    }
    for (std::size_t t = 0; t < page.textNameDetails.size(); ++t) {
      const TextDetails& text = page.textNameDetails[t];
      const NumberReader read(pageElement(p) + "/textNameDetails/TextDetails[" + std::to_string(t + 1) + "]");
      if (cacheSource) read.number(text.scale, "scale");
      if (text.colorStyle == 2) read.direction(text.direction);
      read.integer(text.textSize, "textSize");
      read.number(text.shadowOpacity, "shadowOpacity");
      read.number(text.textOpacity, "textOpacity");
      read.number(text.textRotateX, "textRotateX");
      read.number(text.textRotateY, "textRotateY");
      read.number(text.textPosX, "textPosX");
      read.number(text.textPosY, "textPosY");
      read.number(text.textWidth, "textWidth");
      read.number(text.textHeight, "textHeight");
    }
  }
}

void requestPicture(layerCreator& hub, const std::string& name, ImageView* target, std::string_view cacheFolder) {
  if (name.empty()) return;
  // With the hook unset the picture is simply left out. The closing slash is added here because
  // the hook takes the folder in the form "/BG_IMAGES/".
  if (const auto& download = CanvasBuilder::hooks(hub.scene().registry()).downloadImage) {
    download(hub, name, target, std::string(cacheFolder) + "/");
  }
}

}  // namespace

void CanvasBuilder::setReadyTamplates(const ItemDatabase& itemDatabase, const std::string& zipFolderLocation) {
  layerCreator& h = hub();
  // This must stay the first step: it may throw, and so far no screen has been switched and no
  // layer made.
  checkNumbers(h.scene(), itemDatabase, zipFolderLocation);
  if (h.CaptureObject) h.CaptureObject->setActive(true);
  if (h.EditingScreen) h.EditingScreen->setActive(true);
  if (loadingScreen) loadingScreen->setActive(true);
  for (const ItemEntry& page : itemDatabase.list) buildPage(page, zipFolderLocation);
  if (loadingScreen) loadingScreen->setActive(false);
  if (const auto& homeCatalogNode = hooks(h.scene().registry()).homeCatalogNode) {
    if (Node* home = homeCatalogNode(h)) home->setActive(false);
  }
}

void CanvasBuilder::buildPage(const ItemEntry& page, const std::string& folder) {
  layerCreator& h = hub();
  LayerOperations& layers = h.part<LayerOperations>();
  Log& log = h.scene().log();

  // Three cases: no file name gives a plain background in bgColor, a file on disk gives its
  // picture with white in place of bgColor, and a name without a file is requested for the
  // background view.
  const std::string& background = textOf(page.bgImage);
  if (background.empty()) {
    layers.setBG(nullptr, colorOf(page.bgColor));
  } else if (const std::string path = sourcePath(h.scene(), folder, StorageFolders::kBgImages, background);
             fileExists(path)) {
    layers.setBG(loadPicture(path, log), Color::white());
  } else {
    requestPicture(h, background, h.bgParent.get(), StorageFolders::kBgImages);
  }

  // A page without a frame name makes no frame call at all, so a frame set by an earlier page is
  // not cleared here.
  if (const std::string& frame = textOf(page.frameImg); !frame.empty()) {
    if (const std::string path = sourcePath(h.scene(), folder, StorageFolders::kFrameImages, frame); fileExists(path)) {
      layers.setFrameImageFromTexture(loadPicture(path, log), true, 0, 0, 200, 200, 1);
    } else {
      requestPicture(h, frame, h.frameImg.get(), StorageFolders::kFrameImages);
    }
  }

  for (const StickersDetails& sticker : page.stickerDetails) {
    const std::string& name = textOf(sticker.StickerUrl);
    const std::string path = sourcePath(h.scene(), folder, StorageFolders::kStickerImagesContent, name);
    // This has to come before the numbers are read, since checkNumbers did not look at those of a
    // sticker without a file.
    if (!fileExists(path)) {
      requestPicture(h, name, nullptr, StorageFolders::kStickerImagesContent);
      continue;
    }
    // Checked before the build began.
    const float x = *parseNumberText(*sticker.stickerPosX);
    const float y = *parseNumberText(*sticker.stickerPosY);
    const float height = *parseNumberText(*sticker.stickerHeight);
    const float width = *parseNumberText(*sticker.stickerWidth);
    // The call takes height before width. The false sets a sticker apart from the page's frame,
    // which is passed with true.
    layers.setFrameImageFromTexture(loadPicture(path, log), false, x, y, height, width, 1);
  }

  for (const TextDetails& record : page.textNameDetails) buildText(record, folder);
}

void CanvasBuilder::buildText(const TextDetails& record, const std::string& folder) {
  layerCreator& h = hub();
  const Hooks& hooked = hooks(h.scene().registry());
  Log& log = h.scene().log();
  // Every number below was checked before the build began.
  const auto number = [](const std::optional<std::string>& text) { return *parseNumberText(*text); };

  // 1. The layer; making it selects it, so the styling hooks act on it.
  Node& layer = h.part<LayerOperations>().setTamplateName(textOf(record.text));
  objectEdit* edit = layer.getComponent<objectEdit>();
  // The pattern, font and colour hooks get the controller but no layer, so they depend on this
  // selection. edit is null when the layer has no objectEdit, which the steps below test for.
  h.selectedObjectEdit = edit;

  // 2. Scale, from the cache folders only.
  if (folder.empty()) {
    const float s = number(record.scale);
    layer.setLocalScale({s, s, s});
  }

  // 3. Pattern.
  if (const std::string& mask = textOf(record.maskImg); !mask.empty()) {
    if (const std::string path = sourcePath(h.scene(), folder, StorageFolders::kPatternImages, mask);
        fileExists(path)) {
      if (hooked.setMaskingImage) hooked.setMaskingImage(h, loadPicture(path, log));
    } else {
      requestPicture(h, mask, nullptr, StorageFolders::kPatternImages);
    }
  }

  // 4. Font: a font already on the device is on the layer before the next step.
  const std::string& font = textOf(record.fontName);
  // The cache hook gets the bare font name, even an empty one. The template hook gets a path built
  // from it, so the name must first pass the check that it stays inside the folder.
  if (folder.empty()) {
    if (hooked.dowloadAndSetFont) hooked.dowloadAndSetFont(h, font);
  } else if (hooked.loadLocalFontFile && isSafeRelativeName(font)) {
    hooked.loadLocalFontFile(h, folder + font);
  }

  // 5. Drop shadows: "1" switches them off.
  const bool shadowOff = textOf(record.isEnableShadow) == "1";
  if (edit) {
    for (const Ref<SoftMask>& mask : edit->shadowMasks) {
      if (mask) mask->setAlpha(shadowOff ? 0.0f : 1.0f);
    }
  }
  for (const Ref<TextView>& view : h.selectedText) {
    if (!view) continue;
    if (auto* shadow = view->node().getComponent<DropShadowEffect>()) shadow->setEnabled(!shadowOff);
  }

  // 6. Colour style.
  switch (record.colorStyle) {
    case 1:
      if (hooked.changeFontColor) hooked.changeFontColor(h, colorOf(record.shaderColor1));
      break;
    case 2:
      if (hooked.changeFontColorGradient) {
        hooked.changeFontColorGradient(h, nullptr, textOf(record.direction), textOf(record.shaderColor1),
                                       textOf(record.shaderColor2), textOf(record.shaderColor3),
                                       textOf(record.shaderColor4));
      }
      break;
    case 3: {
      std::vector<Color> colors;
      // Empty entries are dropped and the later ones move up: with only shaderColor1 and
      // shaderColor3 filled, the hook gets two colours. A filled entry that does not parse still
      // counts, as white.
      for (const auto* c : {&record.shaderColor1, &record.shaderColor2, &record.shaderColor3, &record.shaderColor4}) {
        if (!textOf(*c).empty()) colors.push_back(colorOf(*c));
      }
      if (hooked.resetSeperateTextColor && !colors.empty()) hooked.resetSeperateTextColor(h, colors);
      break;
    }
    default:
      break;
  }
  // A layer without an objectEdit gets nothing from here on, its tilt, position and size included.
  if (!edit) return;
  if (hooked.restoreOutline) hooked.restoreOutline(record, *edit);

  // 7. Font size, on the text views and then on their mask copies.
  const int size = *parseIntegerText(*record.textSize);
  for (const Ref<TextView>& view : edit->editText) {
    if (view) view->setFontSize(size);
  }
  for (const Ref<TextView>& view : edit->editTextForMask) {
    if (view) view->setFontSize(size);
  }

  // 8. Shadow opacity (over the switch of step 5), 9. text opacity.
  for (const Ref<SoftMask>& mask : edit->shadowMasks) {
    // With isEnableShadow "1" and shadowOpacity "0.5", step 5 sets these masks to 0 and this line
    // leaves them at 0.5, while the DropShadowEffect components stay disabled.
    if (mask) mask->setAlpha(number(record.shadowOpacity));
  }
  Node* stack = edit->verticalLayout ? &edit->verticalLayout->node() : nullptr;
  if (stack) {
    if (auto* opacity = stack->getComponent<SoftMask>()) opacity->setAlpha(number(record.textOpacity));
  }

  // 10. Tilt, keeping the text stack's own turn about z; 11. position; 12. size.
  const float z = stack ? stack->localEulerAngles().z : 0.0f;
  layer.setLocalEulerAngles({number(record.textRotateX), number(record.textRotateY), z});
  layer.setAnchoredPosition({number(record.textPosX), number(record.textPosY)});
  layer.setSize({number(record.textWidth), number(record.textHeight)});
  // The font and size above changed the text after the layer was fitted to it: the document's size stands, also
  // when a font from the cache folders arrives later, downloaded.
  if (auto* fit = layer.getComponent<FitToText>()) {
    // This has to follow the font size step: it records the text's preferred size as it is now,
    // and a later difference from that record makes FitToText refit the layer on a frame.
    fit->keepSize();
    // FitToText compares this with the name of the font the view shows, so only the last segment
    // is handed over. With a template folder no font is awaited.
    if (folder.empty() && !font.empty()) fit->keepSizeThroughFont(std::string(lastPathSegment(font)));
  }
}

void CanvasBuilder::bind(PartBuilder<layerCreator, CanvasBuilder>& b) {
  b.field("loadingScreen", &CanvasBuilder::loadingScreen);
}

}  // namespace letrova
