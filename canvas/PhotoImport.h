#pragma once
// Photos from the device gallery onto the canvas, as the background or as a new image layer:
//
//   clickOnImgBtn(isBg)    remember the target, switch the layer panel off, open the picker ("Select an image",
//                          "image/*") unless one is open; a picker that cannot open says so in a toast
//   onPicturePicked(path)  the picker's answer: none closes the crop screen; a picture is put on both crop views
//                          (one texture) and laid out by setTransform, which opens the crop screen; a file that
//                          cannot be loaded or decoded closes it and says so in a toast (logged)
//   setTransform(h, w)     the photo fills the width of each crop frame, its aspect kept
//   setImageTexture(path)  the crop file is placed: as the background (white tint), or as the image layer "img" on
//                          top with its row "img_Element"; the new layer is not selected
//
// The crop screen itself is PhotoCropping (shape, capture of the crop into "/.Cropping") and PanZoom (pinch).
// On the desktop a picture file dropped on the window comes in as a pick for a new layer.

#include <optional>
#include <string>

#include "hub/HubPart.h"
#include "platform/gfx/Texture.h"

namespace letrova {

class PhotoImport : public HubPart {
 public:
  // True while a picked photo is meant for the background. Set by every import start, cleared only when a photo
  // is placed as the background.
  bool isBackground = false;
  // The crop frames' last measured sizes (setTransform).
  float width = 0.0f;      // of refrenceImg
  float height = 0.0f;     // of refrenceImg
  float rectWidth = 0.0f;  // of refrenceImgRect
  // Counts the photo layers made.
  int index = 0;

  // The longest side of the reference canvas; photos are loaded at most this times the export scale on a side.
  static constexpr int kCanvasLongSide = 1920;
  static constexpr const char* kPickerTitle = "Select an image";
  static constexpr const char* kPickerMimeType = "image/*";
  // The toast when the device offers no picker.
  static constexpr const char* kNoPickerMessage = "No photo picker is available on this device.";
  // The toast when a dropped file is no picture.
  static constexpr const char* kNotAPictureMessage = "That file is not a picture.";

  // Starts an import: isBg true for the background, false for a new layer.
  void clickOnImgBtn(bool isBg);
  // The picker's answer (none when the user cancelled).
  void onPicturePicked(const std::optional<std::string>& path);
  // Fits the picked photo's copies to the crop frames' widths keeping its aspect, and opens the crop screen.
  void setTransform(float ImgHight, float ImgWidth);
  // Places the crop file at imgPath (see the top of this file). Throws gfx::GfxError or IoError naming the file
  // when it cannot be read.
  void setImageTexture(const std::string& imgPath);
  // A file dropped on the window: a picture is imported as a new layer, through the crop screen; anything else
  // gets a toast.
  void importDroppedFile(const std::string& path);

  static void bind(PartBuilder<layerCreator, PhotoImport>& b);

 private:
  void showCropScreen(bool shown);
  // The picture at path through the gallery service, or null (logged) when it cannot be loaded.
  gfx::TexturePtr loadPhoto(const std::string& path);
  // Puts the photo on both crop views and lays them out.
  void showPhoto(const gfx::TexturePtr& photo);
};

}  // namespace letrova
