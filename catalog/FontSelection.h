#pragma once
// One item of the font panel. A built-in item (defaultText) carries a font of the screen description, the font of
// its sample text. Any other stands for a font package on the font server, downloaded on the first press into
// "/FONTS/" under its file name and loaded from there afterwards:
//
//   not downloaded      lockObject shown (checked each time the item is shown)
//   downloading         downloadingObject shown, downloadingText the progress ("{0:P1}": "25.0 %") every frame
//   downloaded          the package is in "/FONTS/"; it is loaded the next time the item is shown, and right after
//                       its download, when the sample text switches to the font
//   loaded              myFont set: a press sets it on the selected layer's text views and on their mask
//                       copies (left alone, a pattern would fill other letters than the ones shown)
//
// The download is staged: a failed one leaves nothing in "/FONTS/", and a destroyed item cancels its download.
// No second download is started: a press while the item downloads, and a press on a loaded font while no text is
// selected, do nothing.

#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Font.h"
#include "platform/net/DownloadService.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/PointerHandlers.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Task.h"

namespace letrova {

class TextView;
class ToggleGroup;

class FontSelection : public Component, public PointerDownHandler {
 public:
  // ---- State (set by the screen description, the catalog reader and the downloads) ----

  gfx::FontPtr myFont;            // the loaded font, or none
  NodeRef lockObject;             // the not-downloaded mark
  NodeRef downloadingObject;      // the download indicator
  Ref<TextView> downloadingText;  // the progress label
  Ref<TextView> myFontName;       // the sample text, drawn in the item's font
  Ref<TextView> assetLabel;       // optional: shows the package's name under the sample
  std::string fontAssetPath;      // the package's download address
  bool defaultText = false;       // a built-in font that never downloads

  // The running download, kept while it runs.
  std::optional<Download> download;

  // Called by the font catalog reader for each entry: the item's toggle joins tg (so that at most one font item is
  // on), fontAssetPath := the font server's package address + assetPath, and with f the item takes that font.
  void setFontData(ToggleGroup* tg, gfx::FontPtr f, const std::string& assetPath);
  // The lock mark shows whether the package is on the device; a present one that is not loaded yet is loaded.
  void checkDownloadStatus();
  // Frame task: loads the local package into myFont and the sample text; nothing when it cannot be opened.
  Task loadLocalFontFile();
  // Frame task: downloads the package (FireWebRequest).
  Task downloadingFont();
  // Frame task: the download through the download service, with its progress shown, then loadLocalFontFile.
  Task FireWebRequest();
  // Frame task: shows the progress each frame until the download ends.
  Task DownloadProgress();

  // The local package file: data root + "/FONTS/" + the file name of fontAssetPath.
  std::string localFile() const;
  // progress (0 to 1) as a percentage with one decimal, "{0:P1}": 0.25 -> "25.0 %".
  static std::string progressText(float progress);
  // Sets myFont on the selected layer's text views and their mask copies (nothing without a font or a selection).
  void applyFont();
  // True while a download runs.
  bool isDownloading() const { return download.has_value(); }

  static void bind(ClassBuilder<FontSelection>& b);

 protected:
  void onCreated() override;
  void onShown() override;
  void onDestroyed() override;
  // The press: apply the font, or start its download.
  void onPointerDown(const PointerEvent& event) override;

 private:
  static void setShown(const NodeRef& node, bool shown);
};

}  // namespace letrova
