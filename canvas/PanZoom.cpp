/*
 * Scales a photo from the touches read each frame and can load a new one from the gallery. onFrame
 * keeps the touch pair, start distance and start scale in fields, because a pinch spans many
 * frames and each step is computed from its start. The scroll view is off from the pinch's first
 * frame until a touch of the pair ends.
 */
#include "canvas/PanZoom.h"

#include <cmath>
#include <exception>

#include "canvas/PhotoImport.h"
#include "platform/controls/ScrollView.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/GalleryService.h"
#include "platform/scene/Input.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/views/ImageView.h"

namespace letrova {

namespace {

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

void PanZoom::enableScrolling(bool on) {
  if (ScrollView* scroll = node().getComponent<ScrollView>()) scroll->setEnabled(on);
}

void PanZoom::onFrame() {
  const Input* input = scene().services().find<Input>();
  if (!input || input->touchCount() == 0 || !imageToZoom) return;
  Node& photo = imageToZoom->node();
  if (input->touchCount() == 2) {
    t1 = input->touch(0);
    t2 = input->touch(1);
    if (t1.phase == TouchPhase::Began || t2.phase == TouchPhase::Began) {
      enableScrolling(false);
      initialFingersDistance = distance(t1.position, t2.position);
      initialScale = photo.localScale();
      return;
    }
    // A start distance of zero would make the division below meaningless, so such a pinch does not
    // scale.
    if ((t1.phase == TouchPhase::Moved || t2.phase == TouchPhase::Moved) && initialFingersDistance > 0.0f) {
      // The factor applies to the scale at the start, not the current one, so frames do not
      // compound: fingers going from 200 to 300 apart give 1.5, and a start scale of 2 becomes 3.
      const float factor = distance(t1.position, t2.position) / initialFingersDistance;
      photo.setLocalScale({initialScale.x * factor, initialScale.y * factor, initialScale.z * factor});
      return;
    }
  }
  // With one finger left, t1 and t2 still hold the last pair, so this can hold again on later
  // frames; repeating the two steps changes nothing more.
  if (t1.phase == TouchPhase::Ended || t2.phase == TouchPhase::Ended) {
    if (photo.localScale().x < 1.0f) photo.setLocalScale({1.0f, 1.0f, 1.0f});
    enableScrolling(true);
  }
}

void PanZoom::selectImg() {
  GalleryService& gallery = *scene().services().require<DeviceServices>().gallery;
  try {
    gallery.pickImage(
        PhotoImport::kPickerTitle, PhotoImport::kPickerMimeType, [this](const std::optional<std::string>& path) {
          if (!path || !imageToZoom) return;
          gfx::TexturePtr photo;
          try {
            photo = scene().services().require<DeviceServices>().gallery->loadPictureTexture(*path);
          } catch (const std::exception&) {
            return;  // a failed load is ignored, as a cancelled pick is
          }
          // Without refrenceImg the height from the last measurement is used, which is 0 if there
          // was none.
          if (refrenceImg) {
            const Vec2 size = refrenceImg->node().size();
            width = size.x;
            height = size.y;
          }
          imageToZoom->setTexture(photo);
          // The width follows from the photo's aspect: a height of 900 and a photo 4000 wide and
          // 3000 high give 900 / 3000 * 4000 = 1200.
          imageToZoom->node().setSize(
              {height / static_cast<float>(photo->height()) * static_cast<float>(photo->width()), height});
        });
  } catch (const std::exception&) {
    scene().log().info("error");
  }
}

void PanZoom::bind(ClassBuilder<PanZoom>& b) {
  b.field("imageToZoom", &PanZoom::imageToZoom)
      .field("refrenceImg", &PanZoom::refrenceImg)
      .field("initialFingersDistance", &PanZoom::initialFingersDistance)
      .field("initialScale", &PanZoom::initialScale)
      .field("width", &PanZoom::width)
      .field("height", &PanZoom::height);
  b.operation("selectImg", &PanZoom::selectImg);
}

}  // namespace letrova
