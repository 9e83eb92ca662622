#pragma once
// Saving the canvas as a picture, and leaving the editor. The save control deselects every layer and, unless the
// canvas is empty, asks "Confirm Save?"; "Yes" starts capture():
//
//   capture()  (a frame task; it suspends once, to the end of the frame it started in, and does the rest at once)
//     1. wait for the end of the frame (the tree is laid out and drawn);
//     2. the capture camera's node on, and it draws the canvas's UI root;
//     3. the private folder persistent data path + "/Letrova1" made when missing;
//     4. the file name "Letrova_yyyy_MM_dd_HH_mm_ss_fff.png" from the local time;
//     5. on a capture screen of the reference canvas (1080 x 1920) times Const::exportScale(), whatever the
//        window's size: the rectangle from the three markers (getRect), and the transparency capture of it
//        (zzTransparencyCapture: render on black and white, combine, write, gallery; the gallery's callback adds
//        the picture to the creations list and deletes the private copy);
//     6. the capture camera off and the main camera drawing the canvas again;
//     7. the editor reset with isMainScreen false: home, on the creations tab, the new picture last.
//   When a step fails, the camera is put back as in step 6, the error is logged, a toast says the picture could not
//   be saved, and the editor stays open with the creation as it was.
//
// thumbnailSave() is the same into "/Letrova" without step 7: the editor stays open. savePdf() is the save's
// "Save as PDF" beside it: the same canvas as a vector PDF (capturePdf) handed to the album as
// "Letrova_yyyy_MM_dd_HH_mm_ss_fff.pdf", the editor staying open and a toast saying where it went. captureScreen()
// is the back control: with changes not yet saved (UndoHistory::hasUnsavedChanges) the leave confirmation, whose
// "Yes" deselects and resets with isMainScreen true; without, that at once.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hub/HubPart.h"
#include "platform/gfx/PixelRect.h"
#include "platform/gfx/Texture.h"
#include "platform/render/VectorCapture.h"
#include "platform/scene/Task.h"

namespace letrova {

class Camera;
class MyCreation;

class CaptureControl : public HubPart {
 public:
  // ---- Set by the screen description ----

  NodeRef leftDownMarker;      // on the lower-left corner of the area to capture
  NodeRef rightUpMarker;       // on the right edge of the area (only its x is used)
  NodeRef areaMarker;          // on the top edge of the area (only its y is used)
  Ref<MyCreation> myCreation;  // the creations list the saved pictures are appended to

  // ---- The last capture rectangle (whole pixels of the capture screen; width and height are the crop screen's
  // scratch fields width and height of PhotoImport) ----

  float x = 0.0f;
  float y = 0.0f;

  static constexpr const char* kSaveTitle = "Confirm Save?";
  static constexpr const char* kSaveMessage = "Are you sure want to save your creation.";
  static constexpr const char* kBackTitle = "Confirm Back?";
  static constexpr const char* kBackMessage = "All your unsaved creation will be lost.";
  static constexpr const char* kEmptyCanvas = "Please Create your Creation First.";
  static constexpr const char* kSaveFailed = "Your creation could not be saved.";
  // The toast when the album refused the picture (its folder cannot be written, the disk is full): the editor stays.
  static constexpr const char* kAlbumFailed = "The album could not store your picture. Your creation is kept.";
  static constexpr const char* kPdfTitle = "Save as PDF?";
  static constexpr const char* kPdfMessage = "Your creation will be saved as a PDF for printing.";
  static constexpr const char* kPdfSaved = "Saved as PDF in the Letrova album.";

  // The save control: deselects every layer; with isCapture true nothing else. Otherwise an empty canvas (only the
  // base node, background and frame alpha exactly 0) gets the toast kEmptyCanvas, and anything else the save
  // confirmation, whose "Yes" starts capture().
  void saveWatermark(bool isCapture);
  // Frame task: the save (see the top of this file).
  Task capture();
  // The "Save as PDF" control: deselects every layer; an empty canvas gets kEmptyCanvas, anything else the
  // confirmation kPdfTitle, whose "Yes" starts pdfSave().
  void savePdf();
  // Frame task: at the end of the frame, the canvas as a PDF into the album; a toast says it is there (or that it
  // could not be saved).
  Task pdfSave();
  // Starts thumbnailSave().
  void saveThumbnail();
  // Frame task: the save without leaving the editor.
  Task thumbnailSave();
  // The back control: deselects and resets to the home screen's last tab, after the leave confirmation when the
  // canvas has changes not yet saved.
  void captureScreen();
  // The capture rectangle in screen pixels (origin bottom-left) through the capture camera: x, y from
  // leftDownMarker, the width to rightUpMarker's x, the height to areaMarker's y, each truncated toward zero.
  // Stores it in x, y and the crop screen's width, height.
  gfx::PixelRect getRect();

  // The picture a save writes, captured now (steps 2, 5 and 6 of a save without the file): the canvas on a capture
  // screen at Const::exportScale(), drawn by the capture camera with its transparency (captureTransparent). Run it
  // where screen reads are valid (between frames or at the end of one). Throws SceneError without a capture camera,
  // a renderer or a marker.
  gfx::TexturePtr capturePicture();
  // The same canvas as a one-page vector PDF (platform/render/VectorCapture.h), its page the canvas at 300 dots
  // per inch of the reference canvas unless page names a paper size.
  std::vector<std::uint8_t> capturePdf(VectorPage page);

  // "Letrova_yyyy_MM_dd_HH_mm_ss_fff.png" for a moment, in local time.
  static std::string fileNameAt(std::chrono::system_clock::time_point when);

  static void bind(PartBuilder<layerCreator, CaptureControl>& b);

 private:
  enum class AfterSave { CloseEditor, StayInEditor };
  // Whether the canvas shows nothing at all (only the base node, background and frame alpha exactly 0).
  bool canvasIsEmpty() const;
  // capture() and thumbnailSave(): the copy goes to persistent data path + folder.
  Task save(std::string folder, AfterSave after);
  // Steps 2 to 6 of a save; throws what a step throws, the camera put back.
  void captureInto(const std::string& folder);
  // Runs draw on a capture screen with the capture camera on and the capture rectangle measured; the camera is put
  // back however it ends.
  void onCaptureScreen(const std::function<void(Camera& camera, const gfx::PixelRect& rect)>& draw);
};

}  // namespace letrova
