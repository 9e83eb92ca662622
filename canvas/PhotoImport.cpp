#include "canvas/PhotoImport.h"

#include <exception>

#include "canvas/LayerOperations.h"
#include "platform/controls/Toggle.h"
#include "platform/controls/ToggleGroup.h"  // Toggle.h uses it inline
#include "platform/device/DeviceServices.h"
#include "platform/device/GalleryService.h"
#include "platform/gfx/Texture.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/views/ImageView.h"
#include "shell/Const.h"

namespace letrova {

void PhotoImport::showCropScreen(bool shown) {
  layerCreator& editor = hub();
  if (editor.cropScreenBG) editor.cropScreenBG->setActive(shown);
  if (editor.cropScreen) editor.cropScreen->setActive(shown);
}

void PhotoImport::clickOnImgBtn(bool isBg) {
  isBackground = isBg;
  if (hub().layerToggle) hub().layerToggle->setIsOn(false);
  GalleryService& gallery = *hub().scene().services().require<DeviceServices>().gallery;
  if (gallery.isPickerOpen()) return;
  try {
    gallery.pickImage(kPickerTitle, kPickerMimeType,
                      [this](const std::optional<std::string>& path) { onPicturePicked(path); });
  } catch (const std::exception& error) {
    // A phone always has a picker; a desktop without one is told so rather than left wondering.
    hub().scene().log().info(std::string("photo picker: ") + error.what());
    hub().showToast(kNoPickerMessage);
  }
}

void PhotoImport::onPicturePicked(const std::optional<std::string>& path) {
  if (!path) {
    showCropScreen(false);
    return;
  }
  // A picked file that does not decode opens nothing (a crop of nothing would place an empty layer): it is said.
  gfx::TexturePtr photo = loadPhoto(*path);
  if (!photo) {
    showCropScreen(false);
    hub().showToast(kNotAPictureMessage);
    return;
  }
  showPhoto(photo);
}

gfx::TexturePtr PhotoImport::loadPhoto(const std::string& path) {
  try {
    PictureFile file = hub().scene().services().require<DeviceServices>().gallery->loadPicture(path);
    // A camera photo can be far larger than anything the canvas shows: it is scaled down on load to the longest side
    // of the canvas at the export resolution, never refused for its size alone (JPEGs are turned by their EXIF
    // orientation either way).
    gfx::DecodeOptions options;
    options.maxSide = kCanvasLongSide * Const::exportScale();
    return gfx::Texture::decode(file.bytes, file.name, options);
  } catch (const std::exception& error) {
    hub().scene().log().warn(std::string("photo import: ") + error.what());
    return nullptr;
  }
}

void PhotoImport::showPhoto(const gfx::TexturePtr& photo) {
  layerCreator& editor = hub();
  if (editor.imageToZoom) editor.imageToZoom->setTexture(photo);
  if (editor.imageToZoomRect) editor.imageToZoomRect->setTexture(photo);
  setTransform(static_cast<float>(photo->height()), static_cast<float>(photo->width()));
}

void PhotoImport::setTransform(float ImgHight, float ImgWidth) {
  layerCreator& editor = hub();
  if (editor.refrenceImg) {
    const Vec2 size = editor.refrenceImg->node().size();
    width = size.x;
    height = size.y;
  }
  if (editor.refrenceImgRect) rectWidth = editor.refrenceImgRect->node().size().x;
  if (editor.imageToZoom) editor.imageToZoom->node().setSize({width, width * ImgHight / ImgWidth});
  if (editor.imageToZoomRect) editor.imageToZoomRect->node().setSize({rectWidth, rectWidth * ImgHight / ImgWidth});
  showCropScreen(true);
}

void PhotoImport::setImageTexture(const std::string& imgPath) {
  showCropScreen(false);
  gfx::TexturePtr texture = gfx::Texture::loadFile(imgPath);
  LayerOperations& layers = hub().part<LayerOperations>();
  if (isBackground) {
    isBackground = false;
    layers.setBG(std::move(texture), Color::white());
    return;
  }
  layers.createImageLayer(std::move(texture), "img");
  ++index;
}

void PhotoImport::importDroppedFile(const std::string& path) {
  // Unlike a pick, a drop can be any file: the crop screen opens only for a picture.
  gfx::TexturePtr photo = loadPhoto(path);
  if (!photo) {
    hub().showToast(kNotAPictureMessage);
    return;
  }
  isBackground = false;
  showPhoto(photo);
}

void PhotoImport::bind(PartBuilder<layerCreator, PhotoImport>& b) {
  b.field("isBackground", &PhotoImport::isBackground)
      .field("width", &PhotoImport::width)
      .field("height", &PhotoImport::height)
      .field("rectWidth", &PhotoImport::rectWidth)
      .field("index", &PhotoImport::index);
  b.operation("clickOnImgBtn", &PhotoImport::clickOnImgBtn, {"isBg"})
      .operation("setTransform", &PhotoImport::setTransform, {"ImgHight", "ImgWidth"})
      .operation("setImageTexture", &PhotoImport::setImageTexture, {"imgPath"})
      .operation("importDroppedFile", &PhotoImport::importDroppedFile, {"path"});
}

}  // namespace letrova
