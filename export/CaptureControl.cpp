/*
 * Turns the canvas into a PNG or PDF and handles leaving the editor. The controls deselect first,
 * check for an empty canvas where it matters, and ask before starting a frame task. The PNG tasks
 * share save(), which differs only by folder and by what follows success, while pdfSave() has its
 * own path to the gallery. Both paths end in onCaptureScreen(), which switches the cameras, sets
 * up the capture screen, measures the rectangle and then runs the given draw function. Errors
 * thrown in there unwind to the task, which logs them and shows a toast.
 */
#include "export/CaptureControl.h"

#include <time.h>

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "canvas/PhotoImport.h"
#include "canvas/LayerSelection.h"
#include "canvas/UndoHistory.h"
#include "export/MyCreation.h"
#include "export/zzTransparencyCapture.h"
#include "platform/device/DeviceServices.h"
#include "platform/render/Camera.h"
#include "platform/render/CaptureScreen.h"
#include "platform/render/Renderer.h"
#include "platform/render/TransparentCapture.h"
#include "platform/render/UiRoot.h"
#include "platform/scene/Awaitables.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/Services.h"
#include "platform/views/ImageView.h"
#include "shell/Const.h"
#include "shell/StartUp.h"
#include "shell/ScreenSwitching.h"
#include "shell/StorageFolders.h"

namespace letrova {

namespace fs = std::filesystem;

namespace {

// For the length of a capture: the capture camera's node on and the canvas drawn by it; afterwards the node off and
// the main camera drawing the canvas again, however the capture ends.
class CaptureCameraScope {
 public:
  // A null canvas is allowed: then only the camera's node is switched on and off.
  CaptureCameraScope(Camera& camera, UiRoot* canvas) : m_camera(camera), m_canvas(canvas) {
    m_camera.node().setActive(true);
    if (m_canvas) m_canvas->camera = &m_camera;
  }
  CaptureCameraScope(const CaptureCameraScope&) = delete;
  CaptureCameraScope& operator=(const CaptureCameraScope&) = delete;
  // Runs during exception unwinding too, which is what puts the cameras back after a failed
  // capture. The main camera is looked up here, not remembered from the constructor.
  ~CaptureCameraScope() {
    m_camera.node().setActive(false);
    if (m_canvas) m_canvas->camera = Camera::main(m_camera.scene());
  }

 private:
  Camera& m_camera;
  UiRoot* m_canvas;
};

DeviceServices& devicesOf(const layerCreator& hub) { return hub.scene().services().require<DeviceServices>(); }

// A view that is not set counts as fully transparent, so it cannot make the canvas look non-empty.
float alphaOf(const Ref<ImageView>& view) { return view ? view->color().a : 0.0f; }

}  // namespace

// For 5 March 2024, 14:07:09.042 local time, tm_year 124 and tm_mon 2 become 2024 and 03, giving
// "Letrova_2024_03_05_14_07_09_042.png". The zero padding matters: CreationImageData::dateLabel
// checks the number of digits in each part.
std::string CaptureControl::fileNameAt(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
  std::tm local{};
  ::localtime_r(&seconds, &local);
  char name[64];
  // A moment before 1970 leaves a negative remainder, so -250 is printed as 750 and the field
  // keeps its three digits.
  std::snprintf(name, sizeof name, "Letrova_%04d_%02d_%02d_%02d_%02d_%02d_%03d.png", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(millis < 0 ? millis + 1000 : millis));
  return name;
}

void CaptureControl::saveWatermark(bool isCapture) {
  layerCreator& editor = hub();
  editor.part<LayerSelection>().deselectAll();
  if (isCapture) return;
  if (canvasIsEmpty()) {
    editor.showToast(kEmptyCanvas);
    return;
  }
  // The task starts only from the "Yes" callback, which runs after this method may have returned;
  // it holds this, so the part must still exist then.
  devicesOf(editor).dialogs->confirm(
      {kSaveTitle, kSaveMessage, "Yes", "No"}, [this] { hub().startTask(capture(), "capture"); }, [] {});
}

// A missing videoArea counts as having no layers. All three conditions must hold, so a background
// at alpha 0.01 with no layers is already something to save.
bool CaptureControl::canvasIsEmpty() const {
  const layerCreator& editor = hub();
  const bool noLayers = !editor.videoArea || editor.videoArea->childCount() == 1;
  return noLayers && alphaOf(editor.bgParent) == 0.0f && alphaOf(editor.frameImg) == 0.0f;
}

void CaptureControl::savePdf() {
  layerCreator& editor = hub();
  editor.part<LayerSelection>().resetBoxLayer(0, true, false, false);
  if (canvasIsEmpty()) {
    editor.showToast(kEmptyCanvas);
    return;
  }
  devicesOf(editor).dialogs->confirm(
      {kPdfTitle, kPdfMessage, "Yes", "No"}, [this] { hub().startTask(pdfSave(), "pdfSave"); }, [] {});
}

Task CaptureControl::pdfSave() {
  co_await endOfFrame();
  // The capture also waits for this, so the canvas is drawn as it stands when both waits are over,
  // not as it was when "Yes" was tapped.
  co_await StartUp::albumSwept(hub().scene());
  layerCreator& editor = hub();
  try {
    std::string name = fileNameAt(std::chrono::system_clock::now());
    // Swaps the last four characters, which works because fileNameAt always ends in ".png".
    name.replace(name.size() - 4, 4, ".pdf");
    VectorPage page;
    page.title = name;
    const std::vector<std::uint8_t> pdf = capturePdf(page);
    // The outcome is judged by the stored path alone: an empty one means failure, whatever the
    // flag says. The undo history is not marked as saved here, so captureScreen() still asks about
    // unsaved changes after a PDF.
    devicesOf(editor).gallery->saveImageToGallery(
        pdf, zzTransparencyCapture::kAlbum, name,
        [this](bool, const std::string& storedPath) { hub().showToast(storedPath.empty() ? kSaveFailed : kPdfSaved); });
  } catch (const std::exception& error) {
    editor.scene().log().error(std::string("save as PDF: the PDF was not saved: ") + error.what());
    editor.showToast(kSaveFailed);
  }
}

Task CaptureControl::capture() { return save(std::string(StorageFolders::kSaveCopies), AfterSave::CloseEditor); }

void CaptureControl::saveThumbnail() { hub().startTask(thumbnailSave(), "thumbnailSave"); }

Task CaptureControl::thumbnailSave() {
  return save(std::string(StorageFolders::kEditorSaveCopies), AfterSave::StayInEditor);
}

// The folder is taken by value because the task outlives the call that started it; a reference to
// the caller's temporary string would dangle after the first wait.
Task CaptureControl::save(std::string folder, AfterSave after) {
  // After the frame's layout and drawing, so that the tree is up to date; the capture draws on a screen of its
  // own, so nothing of it is ever shown in the window.
  co_await endOfFrame();
  co_await StartUp::albumSwept(hub().scene());
  try {
    // Everything that can fail in the save happens in this call, so the steps after the handlers
    // run only when it succeeded.
    captureInto(folder);
  } catch (const AlbumStoreError& error) {
    hub().scene().log().error(std::string("save: ") + error.what());
    hub().showToast(kAlbumFailed);
    // Leaving here skips both the reset and markSaved(), so the creation stays open and its
    // changes still count as unsaved.
    co_return;
  } catch (const std::exception& error) {
    hub().scene().log().error(std::string("save: the picture was not saved: ") + error.what());
    hub().showToast(kSaveFailed);
    co_return;
  }
  if (after == AfterSave::CloseEditor) {
    hub().part<ScreenSwitching>().resetAndFreeSpace(false);
  } else if (auto* history = hub().findPart<UndoHistory>()) {
    // From here captureScreen() leaves without a question until the history reports new changes. A
    // hub without a history part has nothing to mark.
    history->markSaved();
  }
}

void CaptureControl::captureInto(const std::string& folder) {
  layerCreator& editor = hub();
  // The folder is appended without a separator, so it has to begin with "/".
  const std::string privateFolder = devicesOf(editor).storage->persistentDataPath() + folder;
  if (!fs::is_directory(privateFolder)) fs::create_directories(privateFolder);
  const std::string fileName = fileNameAt(std::chrono::system_clock::now());
  // The PNG is an argument, so it is complete before captureScreenshot starts; a capture that
  // throws never reaches the writing step.
  zzTransparencyCapture::captureScreenshot(editor.scene(), privateFolder + "/" + fileName, capturePng());
}

// The order matters: the camera and canvas are switched first, then the capture screen is set up,
// and only then does getRect() measure, so that the markers are projected at the capture screen's
// size. On leaving, the screen is destroyed before the camera scope.
void CaptureControl::onCaptureScreen(const std::function<void(Camera& camera, const gfx::PixelRect& rect)>& draw) {
  layerCreator& editor = hub();
  if (!editor.camera) throw SceneError("save: the controller has no capture camera");
  Renderer* renderer = Renderer::forScene(editor.scene());
  if (!renderer) throw SceneError("save: the scene has no renderer");
  CaptureCameraScope cameraScope(*editor.camera, editor.captureObject.get());
  CaptureScreen screen(*renderer, static_cast<float>(Const::exportScale()));
  draw(*editor.camera, getRect());
}

gfx::TexturePtr CaptureControl::capturePicture() {
  gfx::TexturePtr picture;
  // Capturing locals by reference is fine here because onCaptureScreen runs the function before it
  // returns.
  onCaptureScreen([&](Camera& camera, const gfx::PixelRect& rect) { picture = captureTransparent(camera, rect); });
  return picture;
}

std::vector<std::uint8_t> CaptureControl::capturePng() {
  std::vector<std::uint8_t> png;
  onCaptureScreen([&](Camera& camera, const gfx::PixelRect& rect) { png = captureTransparentPng(camera, rect); });
  return png;
}

// The two scales cancel out: at export scale 2 the canvas is 2160 pixels wide at 600 per inch,
// which is 3.6 inches, the same as 1080 at 300. Any pixelsPerInch the caller set is overwritten,
// in this copy of page only.
std::vector<std::uint8_t> CaptureControl::capturePdf(VectorPage page) {
  // The reference canvas at 300 dots per inch, whatever the capture screen's scale.
  page.pixelsPerInch = 300.0 * Const::exportScale();
  std::vector<std::uint8_t> pdf;
  onCaptureScreen([&](Camera& camera, const gfx::PixelRect& rect) { pdf = captureVector(camera, rect, page); });
  return pdf;
}

// With the lower-left marker at (100.7, 200.9), the right marker at x 900.5 and the top marker at
// y 1500.8, x is 100, y is 200, the width is trunc(900.5 - 100) = 800 and the height is 1500 - 200
// = 1300.
gfx::PixelRect CaptureControl::getRect() {
  layerCreator& editor = hub();
  if (!editor.camera || !leftDownMarker || !rightUpMarker || !areaMarker) {
    throw SceneError("getRect: the capture camera or a capture marker is not set");
  }
  const Camera& camera = *editor.camera;
  const Vec2 p1 = camera.worldToScreenPoint(leftDownMarker->worldPosition());
  x = std::trunc(p1.x);
  y = std::trunc(p1.y);
  const Vec2 p2 = camera.worldToScreenPoint(rightUpMarker->worldPosition());
  const Vec2 p3 = camera.worldToScreenPoint(areaMarker->worldPosition());
  // These two fields belong to the crop screen's part, so each measurement overwrites whatever
  // they held.
  PhotoImport& scratch = editor.part<PhotoImport>();
  scratch.width = std::trunc(p2.x - x);
  scratch.height = std::trunc(p3.y) - y;
  return {static_cast<int>(x), static_cast<int>(y), static_cast<int>(scratch.width), static_cast<int>(scratch.height)};
}

void CaptureControl::captureScreen() {
  // Shared by both ways out; the dialog gets it as its "Yes" callback.
  const auto leave = [this] {
    hub().part<LayerSelection>().deselectAll();
    hub().part<ScreenSwitching>().resetAndFreeSpace(true);
  };
  // Nothing would be lost: no question.
  const UndoHistory* history = hub().findPart<UndoHistory>();
  // Without a history part nothing is known about unsaved changes, so the question is asked.
  if (history && !history->hasUnsavedChanges()) {
    leave();
    return;
  }
  devicesOf(hub()).dialogs->confirm({kBackTitle, kBackMessage, "Yes", "No"}, leave, [] {});
}

// The strings are the names under which the members are registered, so renaming a C++ member does
// not require changing them, while changing a string breaks whatever looks it up.
void CaptureControl::bind(PartBuilder<layerCreator, CaptureControl>& b) {
  b.field("leftDownMarker", &CaptureControl::leftDownMarker);
  b.field("rightUpMarker", &CaptureControl::rightUpMarker);
  b.field("areaMarker", &CaptureControl::areaMarker);
  b.field("myCreation", &CaptureControl::myCreation);
  b.field("x", &CaptureControl::x);
  b.field("y", &CaptureControl::y);
  b.operation("saveWatermark", &CaptureControl::saveWatermark, {"isCapture"});
  b.operation("capture", &CaptureControl::capture);
  b.operation("savePdf", &CaptureControl::savePdf);
  b.operation("pdfSave", &CaptureControl::pdfSave);
  b.operation("saveThumbnail", &CaptureControl::saveThumbnail);
  b.operation("thumbnailSave", &CaptureControl::thumbnailSave);
  b.operation("captureScreen", &CaptureControl::captureScreen);
}

}  // namespace letrova
