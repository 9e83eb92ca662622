#pragma once
// The crop screen's shape and its capture. The crop screen (this node) is drawn by its own camera, which shows
// the photo inside the crop frame and the frame's overlay; the capture hides the overlay of the current shape,
// waits for the end of the frame, measures the crop rectangle from the shape's three markers and captures it with
// real transparency into "/.Cropping/crop_watermark_{time}.png" under the data root, switches the camera off and
// hands the file to the editor (PhotoImport::setImageTexture). The crop file is not handed to the gallery and does
// not join the creations list; crop files stay in their folder.
//
//   shown   the capture camera's node is switched on
//   hidden  both overlays are shown again

#include <string>

#include "platform/gfx/PixelRect.h"
#include "platform/gfx/Texture.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Task.h"

namespace letrova {

class Camera;

class PhotoCropping : public Component {
 public:
  // ---- Set by the screen description ----

  Ref<Camera> camera;      // the crop capture camera
  NodeRef cropImg;         // the free crop's overlay
  NodeRef leftDownMarker;  // free crop: lower-left corner
  NodeRef rightUpMarker;   // free crop: on the right edge
  NodeRef areaMarker;      // free crop: on the top edge
  NodeRef SquareCropImg;   // the square crop's overlay
  NodeRef squareLeftDownMarker;
  NodeRef squareRightUpMarker;
  NodeRef squareAreaMarker;

  // ---- State ----

  float x = 0.0f;  // the last crop rectangle, whole screen pixels
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  bool isRect = false;  // square crop (true) or free crop (false)
  gfx::TexturePtr img;  // the photo texture cancelCrop released last

  // Chooses the crop shape.
  void setCropRect(bool isNewRect);
  // Starts the capture frame task.
  void doneCrop();
  // Releases the photo from both crop views (hiding the screen is the description's binding).
  void cancelCrop();
  // The crop rectangle of the current shape, in screen pixels from the bottom-left corner; stored in x, y, width,
  // height. Left and bottom come from the lower-left marker, the width from the right marker's x, the height from
  // the top marker's y, each truncated toward zero.
  gfx::PixelRect getRect();
  // Frame task: the capture (see the top of this file).
  Task capture();

  // The folder crop files go to: the data root + "/.Cropping".
  std::string croppingFolder() const;

  static void bind(ClassBuilder<PhotoCropping>& b);

 protected:
  void onShown() override;
  void onHidden() override;
};

}  // namespace letrova
