/*
 * Cuts the visible photo out of the crop screen and passes it on as a PNG file. doneCrop starts
 * capture as a frame task, which hides the overlay, waits, measures with getRect, writes the file
 * and gives its path to PhotoImport. isRect picks the overlay, markers and view used throughout,
 * so it has to be set before a crop is finished or cancelled.
 */
#include "canvas/PhotoCropping.h"

#include <filesystem>

#include "hub/HubPart.h"
#include "canvas/PhotoImport.h"
#include "platform/formats/FileIo.h"
#include "platform/render/Camera.h"
#include "platform/render/TransparentCapture.h"
#include "platform/scene/Awaitables.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneError.h"
#include "platform/views/ImageView.h"
#include "shell/Const.h"
#include "shell/StorageFolders.h"
#include "shell/TimeStamp.h"

namespace letrova {

std::string PhotoCropping::croppingFolder() const { return StorageFolders::folder(scene(), StorageFolders::kCropping); }

void PhotoCropping::onShown() {
  if (camera) camera->node().setActive(true);
}

// Restores both overlays, not just the current shape's, since capture hides one and isRect may
// have changed since.
void PhotoCropping::onHidden() {
  if (cropImg) cropImg->setActive(true);
  if (SquareCropImg) SquareCropImg->setActive(true);
}

void PhotoCropping::setCropRect(bool isNewRect) { isRect = isNewRect; }

void PhotoCropping::doneCrop() { startTask(capture(), "PhotoCropping.capture"); }

void PhotoCropping::cancelCrop() {
  layerCreator* editor = layerCreator::_instance(scene());
  if (!editor) return;
  // The view of the current shape decides which texture is released; when it shows none, nothing
  // is cleared. The other view is emptied only if it holds that same texture.
  ImageView* view = isRect ? editor->imageToZoomRect.get() : editor->imageToZoom.get();
  img = view ? view->texture() : nullptr;
  if (!img) return;
  // Both views share the texture: it is released from both.
  for (ImageView* each : {editor->imageToZoom.get(), editor->imageToZoomRect.get()})
    if (each && each->texture() == img) each->setTexture(nullptr);
  img.reset();
}

// Throws SceneError when the camera or a marker of the current shape is missing.
gfx::PixelRect PhotoCropping::getRect() {
  if (!camera) throw SceneError("PhotoCropping: 'camera' is not set");
  const NodeRef& leftDown = isRect ? squareLeftDownMarker : leftDownMarker;
  const NodeRef& rightUp = isRect ? squareRightUpMarker : rightUpMarker;
  const NodeRef& area = isRect ? squareAreaMarker : areaMarker;
  if (!leftDown || !rightUp || !area) throw SceneError("PhotoCropping: a marker of the crop shape is not set");
  const Vec2 p1 = camera->worldToScreenPoint(leftDown->worldPosition());
  const Vec2 p2 = camera->worldToScreenPoint(rightUp->worldPosition());
  const Vec2 p3 = camera->worldToScreenPoint(area->worldPosition());
  x = static_cast<float>(static_cast<int>(p1.x));
  y = static_cast<float>(static_cast<int>(p1.y));
  // The width is measured from the already truncated x: with markers at x 10.7 and 110.5, x is 10
  // and the width is 100. The height truncates both ends first: 20.9 and 80.2 give 80 - 20 = 60.
  width = static_cast<float>(static_cast<int>(p2.x - x));
  height = static_cast<float>(static_cast<int>(p3.y) - static_cast<int>(y));
  return {static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height)};
}

Task PhotoCropping::capture() {
  // The overlay has to be off before the wait, so that it is not part of the picture taken
  // afterwards.
  if (const NodeRef& overlay = isRect ? SquareCropImg : cropImg) overlay->setActive(false);
  co_await endOfFrame();
  std::filesystem::create_directories(croppingFolder());
  const std::string path = croppingFolder() + "/crop_watermark_" + localTimeStamp() + ".png";
  const gfx::PixelRect rect = getRect();
  if (!camera) throw SceneError("PhotoCropping: 'camera' is not set");
  const gfx::TexturePtr picture = captureTransparent(*camera, rect);
  // The file must be complete before the call below, because setImageTexture loads the picture
  // back from this path.
  atomicReplace(path, picture->encodePng());
  // Stays off until onShown switches it on for the next crop.
  camera->node().setActive(false);
  if (auto* import = hubPart<PhotoImport>(scene())) import->setImageTexture(path);
}

void PhotoCropping::bind(ClassBuilder<PhotoCropping>& b) {
  b.field("camera", &PhotoCropping::camera)
      .field("cropImg", &PhotoCropping::cropImg)
      .field("leftDownMarker", &PhotoCropping::leftDownMarker)
      .field("rightUpMarker", &PhotoCropping::rightUpMarker)
      .field("areaMarker", &PhotoCropping::areaMarker)
      .field("SquareCropImg", &PhotoCropping::SquareCropImg)
      .field("squareLeftDownMarker", &PhotoCropping::squareLeftDownMarker)
      .field("squareRightUpMarker", &PhotoCropping::squareRightUpMarker)
      .field("squareAreaMarker", &PhotoCropping::squareAreaMarker)
      .field("x", &PhotoCropping::x)
      .field("y", &PhotoCropping::y)
      .field("width", &PhotoCropping::width)
      .field("height", &PhotoCropping::height)
      .field("isRect", &PhotoCropping::isRect);
  b.operation("setCropRect", &PhotoCropping::setCropRect, {"isNewRect"})
      .operation("doneCrop", &PhotoCropping::doneCrop)
      .operation("cancelCrop", &PhotoCropping::cancelCrop);
}

}  // namespace letrova
