#pragma once
// The catalog item button: every item the user can pick from a catalog (a background, a frame, a sticker, a
// pattern, a text colour, a colour gradient, a per-letter colour set, a home template) and every sticker category
// tab is a node with one of these. Role flags set on the prototype decide what a tap does; a button may hold several
// roles, and a tap performs every role that is set, in this order:
//
//   1 isTamplateData       download the template package, or open the template when it is on the device
//   2 isBg                 the background: the picture with white, or no picture with the image view's tint
//   3 isSticker            a new 200 x 200 sticker layer at 0, 0 with the picture
//   4 isFrame              the full-screen frame with the picture
//   5 isFontColor          the image view's tint as the solid text colour
//   6 isFontGradientColor  the gradient effect's colours and direction on the text
//   7 isSeperateFontColor  the per-letter colours of seperateColor
//   8 isPatternButton      the picture as the text's pattern fill
//
// The picture comes from the image cache, requested when the button gets its address (setBGImageData); a picture
// that arrives for another file name than the button's current one is dropped, so a row that was recycled for
// another item never shows the old item's late picture.
//
// Template buttons are in one of three states: not downloaded (locakedObject shown), downloading (the progress
// panel downloadInfoObject shown) and present (both hidden; the template folder exists). See TemplatePackages.h for
// the package download, which the buttons of one template share: a shown button of a template whose package
// another button is downloading follows that download, and a button shown again shows its template's state anew.

#include <memory>
#include <string>
#include <vector>

#include "catalog/PictureReceiver.h"
#include "platform/geometry/Color.h"
#include "platform/gfx/Texture.h"
#include "platform/net/DownloadService.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Task.h"

namespace letrova {

class Button;
class GradientEffect;
class ImageView;
class TextView;
class Toggle;
class ToFileDownloadHandler;
struct PackageDownload;

class setBgButton : public Component, public PictureReceiver {
 public:
  // ---- The item ----

  std::string urlPath;         // the address of the item's picture
  std::string zipData;         // template role: the address of the template package
  Ref<ImageView> image;        // shows the picture; for colour items its tint is the colour
  std::string folderLocation;  // the cache folder of the picture, chosen by the roles (see folderFor)

  // ---- Roles (set by the screen description) ----

  bool isFrame = false;
  bool isBg = false;
  bool isSticker = false;
  bool isFontColor = false;
  bool isFontGradientColor = false;
  bool isSeperateFontColor = false;
  bool isPatternButton = false;
  bool isTamplateData = false;

  // ---- Colours ----

  Ref<GradientEffect> gradientEffect;  // the gradient a gradient-colour button applies
  std::vector<Color> seperateColor;    // the colours of a per-letter colour set
  Color c;                             // the colour setColors parsed last
  NodeRef colorImg;                    // prototype of one colour swatch of a per-letter colour set
  Ref<Button> button;                  // the button control, looked up for gradient-colour buttons

  // ---- Template download display ----

  Ref<TextView> downloadPerc;     // the percentage
  Ref<ImageView> downloadFiller;  // its fill amount shows the progress
  NodeRef locakedObject;          // the not-downloaded indicator
  NodeRef downloadInfoObject;     // the progress panel
  // The sink of the package download this button shows, or none. Shared with the other buttons of the template.
  std::shared_ptr<ToFileDownloadHandler> dh;

  // ---- Sticker category tab ----

  Ref<TextView> catName;       // the tab's title
  NodeRef cat_ScrollerObject;  // the sticker list the tab shows
  Ref<Toggle> theToggle;       // the tab's toggle

  // The cache folder for a button with these roles: the first role set among frame, background, sticker, pattern
  // and template, or "" when none is.
  static std::string folderFor(const setBgButton& roles);

  // Gives the button its item: stores the addresses, chooses the cache folder, requests the picture from the image
  // cache (when imgUrl is not empty) and, for a template button, shows the state of its template.
  void setBGImageData(const std::string& imgUrl, const std::string& zipurl);
  // Per-letter colour buttons: one swatch (a clone of colorImg tinted with the colour) and one list entry per
  // colour of the ","-separated codes, in order. Other buttons only empty their list.
  void setColors(const std::string& colorcode);
  // Makes the button the tab of a sticker category: its title shows btnName in upper case, and its toggle shows
  // and hides gg1.
  void setStickerCatImageData(const std::string& btnName, Node& gg1);
  // The tab toggle's change: shows the tab's list while the toggle is on, hides it while off.
  void onChangeToggleValue();
  // A picture from the image cache: shown when fileName is the last path segment of urlPath, else dropped.
  void setImageTexture(gfx::TexturePtr texture, const std::string& fileName) override;
  // The tap: performs every role that is set, in the order at the top of this file.
  void isTamplateDataClick();

  // ---- Template package (frame tasks) ----

  // Downloads the template package into the templates folder and unpacks it there (or joins the download of the
  // same template that another button started).
  Task downloadTamplate();
  // Downloads url through the download service into path + the last segment of url, then unpacks it into path +
  // the template name and deletes the zip; on a failure the partial zip is deleted and the indicator shown again.
  Task FireWebRequest(std::string path, std::string url);
  // Shows the progress of download until it is done ("{0:P1}" text and fill amount), then hides the progress panel.
  Task DownloadTheme(Download download);

  static void bind(ClassBuilder<setBgButton>& b);

 protected:
  void onShown() override;
  void beforeFirstFrame() override;
  void onFrame() override;
  void onDestroyed() override;

 private:
  // The image view's picture, or none.
  gfx::TexturePtr picture() const;
  // Asks the image cache for the picture at url, for this button.
  void requestPicture(const std::string& url);
  // The template role of a tap: download or open.
  void tapTemplate();
  // Reads the template's document and builds the canvas from it; a document the reader refuses opens nothing and
  // shows a toast.
  void openTemplate();
  // Shows the template's state: downloading when a download of it runs (and watches it), present when its folder
  // exists, not downloaded otherwise.
  void showTemplateState();
  // Follows download: its progress in the progress panel (DownloadTheme), then the template's state once it ended.
  void follow(std::shared_ptr<PackageDownload> download);
  // Frame task: waits for download to end, then shows the template's state.
  Task awaitDownload(std::shared_ptr<PackageDownload> download);
  // Stops following the download this button shows; when cancelWhenLast is set and no other button follows it,
  // the download is cancelled.
  void leaveDownload(bool cancelWhenLast);

  // The toast of a template whose document cannot be opened.
  static constexpr const char* kCannotOpen = "This template could not be opened.";

  std::shared_ptr<PackageDownload> m_download;
  TaskHandle m_theme;
  TaskHandle m_follow;
};

}  // namespace letrova
