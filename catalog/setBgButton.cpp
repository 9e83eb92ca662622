/*
 * Drives one catalog button whose role flags decide where its picture is cached and what a tap
 * applies to the canvas or the text. An address given to setBGImageData goes to the image cache,
 * the texture comes back through setImageTexture, and a tap passes that same texture on. A
 * template button also moves between locked, downloading and ready to open. Its shared state is
 * m_download, set exactly while the button counts among the watchers of that download; follow
 * takes it up, and awaitDownload or leaveDownload gives it back.
 */
#include "catalog/setBgButton.h"

#include <exception>
#include <filesystem>

#include "canvas/CanvasBuilder.h"
#include "hub/HubPart.h"
#include "canvas/LayerOperations.h"
#include "catalog/FontSelection.h"
#include "catalog/ImageDownloader.h"
#include "catalog/TemplatePackages.h"
#include "platform/net/ToFileDownloadHandler.h"
#include "document/DocumentError.h"
#include "document/DocumentReader.h"
#include "platform/controls/Button.h"
#include "platform/controls/Toggle.h"
#include "platform/net/DownloadService.h"
#include "platform/net/RelativeAddress.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/ValueText.h"
#include "platform/views/GradientEffect.h"
#include "platform/views/ImageView.h"
#include "platform/views/TextView.h"
#include "shell/Const.h"
#include "shell/StorageFolders.h"

namespace letrova {

namespace {

// Changes ASCII letters only, whatever the locale, so the bytes of multi-byte UTF-8 characters
// stay intact: "café" becomes "CAFé".
std::string upperCase(std::string text) {
  for (char& ch : text) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return text;
}

std::string withSlash(std::string_view folder) { return std::string(folder) + "/"; }

}  // namespace

// The first role set in this order wins: with both isFrame and isBg the frame folder is used. A
// button with only text color roles gets an empty folder.
std::string setBgButton::folderFor(const setBgButton& roles) {
  if (roles.isFrame) return withSlash(StorageFolders::kFrameImages);
  if (roles.isBg) return withSlash(StorageFolders::kBgImages);
  if (roles.isSticker) return withSlash(StorageFolders::kStickerImagesContent);
  if (roles.isPatternButton) return withSlash(StorageFolders::kPatternImages);
  if (roles.isTamplateData) return withSlash(StorageFolders::kTamplateImages);
  return {};
}

// The address and folder are stored before the request because requestPicture passes
// folderLocation on and setImageTexture compares the arriving file name with urlPath. An empty
// picture address requests nothing, but a template button still updates its lock.
void setBgButton::setBGImageData(const std::string& imgUrl, const std::string& zipurl) {
  urlPath = imgUrl;
  zipData = zipurl;
  folderLocation = folderFor(*this);
  if (!imgUrl.empty()) requestPicture(imgUrl);
  if (isTamplateData) showTemplateState();
}

void setBgButton::setColors(const std::string& colorcode) {
  seperateColor.clear();
  if (!isSeperateFontColor) return;
  for (std::string_view code : splitList(colorcode)) {
    // A code that cannot be parsed counts as white instead of being skipped, so seperateColor
    // keeps one entry per code, in order. Afterwards c holds the last color.
    c = Color::parseHtml(code).value_or(Color::white());
    if (Node* prototype = colorImg.get()) {
      Node& swatch = clone(*prototype, node());
      if (auto* view = swatch.getComponent<ImageView>()) view->setColor(c);
      swatch.setActive(true);
    }
    seperateColor.push_back(c);
  }
}

void setBgButton::setStickerCatImageData(const std::string& btnName, Node& gg1) {
  if (TextView* title = catName.get()) title->setText(upperCase(btnName));
  cat_ScrollerObject = gg1;
}

void setBgButton::onChangeToggleValue() {
  Node* list = cat_ScrollerObject.get();
  Toggle* toggle = theToggle.get();
  if (list && toggle) list->setActive(toggle->isOn());
}

void setBgButton::setImageTexture(gfx::TexturePtr texture, const std::string& fileName) {
  // If urlPath has moved from ".../a.png" to ".../b.png", a late "a.png" stops here and the view
  // is left as it is.
  if (fileName != lastPathSegment(urlPath)) return;
  if (ImageView* view = image.get()) {
    view->setTexture(nullptr);
    view->setTexture(std::move(texture));
  }
}

gfx::TexturePtr setBgButton::picture() const {
  ImageView* view = image.get();
  return view ? view->texture() : nullptr;
}

// The roles are tested one by one, not as alternatives, so a button with several flags performs
// several actions in this order.
void setBgButton::isTamplateDataClick() {
  if (isTamplateData) tapTemplate();
  // The canvas's operations directly; the text styles, which sit above the catalog, through the canvas builder's
  // hooks that they fill.
  LayerOperations* layers = hubPart<LayerOperations>(scene());
  layerCreator* hub = layerCreator::_instance(scene());
  // Stays null without the hub, which each hook takes by reference. The background, sticker and
  // frame actions need only layers and run before that check.
  const CanvasBuilder::Hooks* hooked = hub ? &CanvasBuilder::hooks(scene().registry()) : nullptr;
  ImageView* view = image.get();
  if (isBg && layers) {
    if (gfx::TexturePtr texture = picture()) {
      layers->setBG(texture, Color::white());
    } else {
      // A background button without a picture stands for a plain color: the tint of its view, or
      // white when it has no view.
      layers->setBG(nullptr, view ? view->color() : Color::white());
    }
  }
  if (isSticker && layers) layers->setFrameImageFromTexture(picture(), false, 0, 0, 200, 200, 1);
  if (isFrame && layers) layers->setFrameImageFromTexture(picture(), true, 0, 0, 200, 200, 1);
  if (!hooked) return;
  const CanvasBuilder::Hooks& styles = *hooked;
  if (isFontColor && styles.changeFontColor && view) styles.changeFontColor(*hub, view->color());
  if (isFontGradientColor && styles.changeFontColorGradient) {
    styles.changeFontColorGradient(*hub, gradientEffect.get(), "", "", "", "", "");
  }
  // An empty color list leaves the text as it is.
  if (isSeperateFontColor && styles.resetSeperateTextColor && !seperateColor.empty()) {
    styles.resetSeperateTextColor(*hub, seperateColor);
  }
  if (isPatternButton && styles.setMaskingImage) styles.setMaskingImage(*hub, picture());
}

// Only gradient buttons subscribe to their own click here; for the other roles this wires nothing.
// A button set beforehand is kept, otherwise the one on this node is used.
void setBgButton::beforeFirstFrame() {
  if (!isFontGradientColor) return;
  if (!button) button = node().getComponent<Button>();
  if (Button* control = button.get()) control->onClick.subscribe(*this, [this] { isTamplateDataClick(); });
}

void setBgButton::bind(ClassBuilder<setBgButton>& b) {
  b.field("urlPath", &setBgButton::urlPath)
      .field("zipData", &setBgButton::zipData)
      .field("image", &setBgButton::image)
      .field("folderLocation", &setBgButton::folderLocation)
      .field("isFrame", &setBgButton::isFrame)
      .field("isBg", &setBgButton::isBg)
      .field("isSticker", &setBgButton::isSticker)
      .field("isFontColor", &setBgButton::isFontColor)
      .field("isFontGradientColor", &setBgButton::isFontGradientColor)
      .field("isSeperateFontColor", &setBgButton::isSeperateFontColor)
      .field("isPatternButton", &setBgButton::isPatternButton)
      .field("isTamplateData", &setBgButton::isTamplateData)
      .field("gradientEffect", &setBgButton::gradientEffect)
      .field("seperateColor", &setBgButton::seperateColor)
      .field("c", &setBgButton::c)
      .field("colorImg", &setBgButton::colorImg)
      .field("button", &setBgButton::button)
      .field("downloadPerc", &setBgButton::downloadPerc)
      .field("downloadFiller", &setBgButton::downloadFiller)
      .field("locakedObject", &setBgButton::locakedObject)
      .field("downloadInfoObject", &setBgButton::downloadInfoObject)
      .field("catName", &setBgButton::catName)
      .field("cat_ScrollerObject", &setBgButton::cat_ScrollerObject)
      .field("theToggle", &setBgButton::theToggle);
  b.operation("setBGImageData", &setBgButton::setBGImageData, {"imgUrl", "zipurl"})
      .operation("setColors", &setBgButton::setColors, {"colorcode"})
      .operation("onChangeToggleValue", &setBgButton::onChangeToggleValue)
      .operation("isTamplateDataClick", &setBgButton::isTamplateDataClick);
}

// ---- Picture and pattern ----

void setBgButton::requestPicture(const std::string& url) {
  // The request names this node, which is how the loaded picture finds its way back to
  // setImageTexture.
  if (ImageDownloader* cache = ImageDownloader::Instance(scene()))
    cache->downloadImage(url, node(), nullptr, folderLocation);
}

// ---- Template ----

void setBgButton::showTemplateState() {
  std::shared_ptr<PackageDownload> running = TemplatePackages::running(scene(), zipData);
  if (running) {
    // A download already followed is left alone; following it again would restart both tasks and
    // set the progress back to zero.
    if (running != m_download) follow(running);
    return;
  }
  // Reached when zipData now names a template that is not downloading. The former download goes on
  // without this button.
  if (m_download) leaveDownload(false);
  if (downloadInfoObject) downloadInfoObject->setActive(false);
  if (locakedObject) locakedObject->setActive(!TemplatePackages::isPresent(scene(), zipData));
}

// The visible lock is what marks a template as not downloaded. It is hidden before the task
// starts, so a second tap goes to openTemplate, which does nothing while the download is followed
// or the folder is missing.
void setBgButton::tapTemplate() {
  Node* lock = locakedObject.get();
  if (lock && lock->activeSelf()) {
    lock->setActive(false);
    if (downloadInfoObject) downloadInfoObject->setActive(true);
    startTask(downloadTamplate(), "downloadTamplate");
    return;
  }
  openTemplate();
}

void setBgButton::openTemplate() {
  if (m_download) return;  // still downloading: nothing to open yet
  std::filesystem::path folder;
  try {
    folder = TemplatePackages::templateFolder(scene(), zipData);
  } catch (const std::exception&) {
    return;  // a name that names no folder holds no template
  }
  const std::filesystem::path file = folder / "item_data.xml";
  std::error_code missing;
  // With the error code given, a file system error reads as a missing file and does not throw.
  if (!std::filesystem::is_regular_file(file, missing)) return;
  CanvasBuilder* builder = hubPart<CanvasBuilder>(scene());
  if (!builder) return;
  try {
    // A name that would leave the folder (or an address) leaves that one picture out; the rest opens.
    Log& log = scene().log();
    const ItemDatabase document = loadItemDatabase(file, kDocumentFileSizeLimit, [&log](const DocumentError& bad) {
      log.warn(std::string("template: field left out: ") + bad.what());
    });
    builder->setReadyTamplates(document, folder.string() + "/");
  } catch (const DocumentError& error) {
    // Refused before anything opened: the home screen stays as it was.
    scene().log().warn(std::string("template not opened: ") + error.what());
    if (layerCreator* hub = layerCreator::_instance(scene())) hub->showToast(kCannotOpen);
  }
}

// Presence and running downloads are looked up again at the time of the tap. Starting without the
// second check would replace the entry kept under the same template name.
Task setBgButton::downloadTamplate() {
  if (TemplatePackages::isPresent(scene(), zipData)) {
    // Another button brought it in meanwhile.
    showTemplateState();
    co_return;
  }
  if (std::shared_ptr<PackageDownload> running = TemplatePackages::running(scene(), zipData)) {
    // The same template is downloading for another button: this one follows that download.
    follow(running);
    co_return;
  }
  co_await FireWebRequest(TemplatePackages::templatesFolder(scene()), zipData);
}

Task setBgButton::FireWebRequest(std::string path, std::string url) {
  try {
    DownloadService& downloads = scene().services().require<DownloadService>();
    follow(TemplatePackages::start(scene(), scene().tasks(), scene().log(), downloads, path, url));
  } catch (const std::exception& error) {
    scene().log().warn(std::string("template download not started: ") + error.what());
    // Undoes what tapTemplate showed: the download display is hidden and the lock returns while
    // the folder is absent.
    showTemplateState();
  }
  co_return;
}

// Leaves any former download first, so that the button is counted in one download at a time. Two
// tasks then run side by side: DownloadTheme ends with the transfer, awaitDownload only once the
// package is unpacked or cleaned up.
void setBgButton::follow(std::shared_ptr<PackageDownload> download) {
  if (m_download) leaveDownload(false);
  m_download = download;
  ++download->watchers;
  dh = download->download.fileSink();
  if (locakedObject) locakedObject->setActive(false);
  if (downloadInfoObject) downloadInfoObject->setActive(true);
  m_theme = startTask(DownloadTheme(download->download), "DownloadTheme");
  m_follow = startTask(awaitDownload(download), "follow template download");
}

Task setBgButton::awaitDownload(std::shared_ptr<PackageDownload> download) {
  // Polled rather than waited for with a predicate: a lambda that captures a coroutine parameter is not safe with
  // this compiler (the capture may refer to the caller's copy, gone by then).
  while (!download->finished) co_await nextFrame();
  // Unpacked or cleaned up: the button shows what is on the device now.
  m_download.reset();
  dh.reset();
  --download->watchers;
  // m_download is already empty here, so this call does not go through leaveDownload, which would
  // lower the watcher count a second time.
  showTemplateState();
}

Task setBgButton::DownloadTheme(Download download) {
  const auto show = [this](float progress) {
    if (ImageView* fill = downloadFiller.get()) fill->setFillAmount(progress);
    if (TextView* text = downloadPerc.get()) text->setText(FontSelection::progressText(progress));
  };
  // Clears what an earlier download left in the bar and the text.
  show(0.0f);
  while (!download.isDone()) {
    show(download.progress());
    co_await nextFrame();
  }
  if (downloadInfoObject) downloadInfoObject->setActive(false);
  co_await endOfFrame();
}

// Both tasks are cancelled before the count drops, so awaitDownload cannot lower it again. With
// two buttons following, the first one destroyed takes watchers from 2 to 1 and the download goes
// on; the second takes it to 0 and cancels it.
void setBgButton::leaveDownload(bool cancelWhenLast) {
  std::shared_ptr<PackageDownload> download = std::exchange(m_download, nullptr);
  dh.reset();
  m_theme.cancel();
  m_follow.cancel();
  if (!download) return;
  --download->watchers;
  if (cancelWhenLast && download->watchers == 0) TemplatePackages::cancel(*download);
}

// Looks at the device and the running downloads afresh, as either may have changed since the state
// was last set.
void setBgButton::onShown() {
  if (isTamplateData && !zipData.empty()) showTemplateState();
}

// Lets a button join a download that another button of the same template started, without a tap of
// its own.
void setBgButton::onFrame() {
  // Most frames no package is downloading at all: one size check.
  if (!isTamplateData || m_download || TemplatePackages::runningCount(scene()) == 0) return;
  if (std::shared_ptr<PackageDownload> running = TemplatePackages::running(scene(), zipData)) follow(running);
}

// The one caller that may cancel; changing to another template passes false.
void setBgButton::onDestroyed() { leaveDownload(true); }

}  // namespace letrova
