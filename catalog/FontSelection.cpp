#include "catalog/FontSelection.h"

#include <cstdio>
#include <exception>
#include <filesystem>

#include "hub/layerCreator.h"
#include "platform/controls/Toggle.h"
#include "platform/controls/ToggleGroup.h"
#include "platform/formats/SafePath.h"
#include "platform/gfx/FontCache.h"
#include "platform/net/DownloadService.h"
#include "platform/net/RelativeAddress.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/views/TextView.h"
#include "shell/Const.h"
#include "shell/StorageFolders.h"

namespace letrova {

// An empty reference is ignored, so an item may do without a lock or a download indicator.
void FontSelection::setShown(const NodeRef& node, bool shown) {
  if (Node* n = node.get()) n->setActive(shown);
}

// Unlike percentText it puts a space before the sign and does not clamp: 0.456 gives "45.6 %" and
// 1.5 gives "150.0 %".
std::string FontSelection::progressText(float progress) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %%", static_cast<double>(progress) * 100.0);
  return text;
}

std::string FontSelection::localFile() const {
  return StorageFolders::path(scene(), StorageFolders::kFonts, lastPathSegment(fontAssetPath)).string();
}

void FontSelection::onCreated() {
  // A built-in item's font is the one its sample text is drawn in.
  if (defaultText && !myFont && myFontName) myFont = myFontName->font();
}

void FontSelection::setFontData(ToggleGroup* tg, gfx::FontPtr f, const std::string& assetPath) {
  if (auto* toggle = node().getComponent<Toggle>()) toggle->setGroup(tg);
  // A refused name throws out of this line before the member is assigned; the maker of the font
  // list catches that and removes the item.
  fontAssetPath = joinRelativeAddress(Const::watermark_fontData(), assetPath);
  if (assetLabel) assetLabel->setText(assetPath);
  if (f) {
    myFont = f;
    if (myFontName) myFontName->setFont(f);
  }
  // An item that is already visible may have been shown before it had an address, so it is checked
  // now; a hidden one is checked by onShown.
  if (!defaultText && isShown()) checkDownloadStatus();
}

void FontSelection::onShown() {
  if (!defaultText) checkDownloadStatus();
}

void FontSelection::checkDownloadStatus() {
  // During a download the file is not in place yet, so a check would put the lock back over the
  // running transfer.
  if (fontAssetPath.empty() || isDownloading()) return;
  std::error_code error;
  if (!std::filesystem::is_regular_file(localFile(), error)) {
    setShown(lockObject, true);
    return;
  }
  setShown(lockObject, false);
  // A font loaded earlier is kept, so showing the item again does not load it a second time.
  if (!myFont) startTask(loadLocalFontFile(), "FontSelection.loadLocalFontFile");
}

Task FontSelection::loadLocalFontFile() {
  try {
    myFont = gfx::FontCache::shared().load(localFile());
  } catch (const std::exception& error) {
    // A package that cannot be opened leaves the item not loaded: a press downloads it again.
    scene().log().info(std::string("font list: ") + error.what());
    co_return;
  }
  if (myFontName) myFontName->setFont(myFont);
  co_await endOfFrame();
}

void FontSelection::applyFont() {
  layerCreator* editor = layerCreator::_instance(scene());
  if (!editor || !myFont) return;
  // The mask copies take the font too: a pattern is drawn in their letters, which must be the visible ones.
  for (const auto* views : {&editor->selectedText, &editor->maskSelectedText}) {
    for (const Ref<TextView>& view : *views) {
      if (view) view->setFont(myFont);
    }
  }
}

void FontSelection::onPointerDown(const PointerEvent&) {
  const auto apply = [this] { applyFont(); };
  if (defaultText) {
    apply();
    return;
  }
  if (isDownloading()) return;
  const bool locked = lockObject && lockObject->activeSelf();
  if (myFont && !locked) {
    apply();  // with nothing selected there is nothing to set; a loaded font is not fetched again
    return;
  }
  if (fontAssetPath.empty()) return;
  setShown(downloadingObject, true);
  setShown(lockObject, false);
  startTask(downloadingFont(), "downloadingFont");
}

Task FontSelection::downloadingFont() { co_await FireWebRequest(); }

Task FontSelection::FireWebRequest() {
  try {
    download = scene().services().require<DownloadService>().toFile(DownloadKind::Font, fontAssetPath, localFile());
  } catch (const std::exception& error) {
    scene().log().info(std::string("font list: ") + error.what());
    download.reset();
    setShown(downloadingObject, false);
    co_return;
  }
  co_await DownloadProgress();

  // Staged: a failure leaves nothing in "/FONTS/"; the item is not downloaded, and shows its lock when shown again.
  const DownloadResult result = download->result();
  if (!result.ok) scene().log().info("font list: " + result.error);
  setShown(downloadingObject, false);
  download.reset();
  // The new font shows on the sample; the user presses the item again to set it on the text.
  if (result.ok) startTask(loadLocalFontFile(), "FontSelection.loadLocalFontFile");
}

Task FontSelection::DownloadProgress() {
  while (download && !download->isDone()) {
    if (downloadingText) downloadingText->setText(progressText(download->progress()));
    co_await nextFrame();
  }
  co_await endOfFrame();
}

void FontSelection::onDestroyed() {
  if (download) download->cancel();
  download.reset();
}

// The font itself is not a bound field: it comes from setFontData, from the local file or, for a
// built-in item, from the sample text in onCreated.
void FontSelection::bind(ClassBuilder<FontSelection>& b) {
  b.field("lockObject", &FontSelection::lockObject);
  b.field("downloadingObject", &FontSelection::downloadingObject);
  b.field("downloadingText", &FontSelection::downloadingText);
  b.field("myFontName", &FontSelection::myFontName);
  b.field("assetLabel", &FontSelection::assetLabel);
  b.field("fontAssetPath", &FontSelection::fontAssetPath);
  b.field("defaultText", &FontSelection::defaultText);
  b.operation("checkDownloadStatus", &FontSelection::checkDownloadStatus);
}

}  // namespace letrova
