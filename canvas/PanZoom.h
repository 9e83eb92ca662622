#pragma once
// Pinch zoom of the photo on the crop screen; the scroll view on the same node pans it. Frame by frame:
//
//   no touch                              nothing
//   two touches, one of them just began   the scroll view is switched off (no panning during a pinch); the
//                                         finger distance and the photo's scale are remembered
//   two touches, one of them moved        scale = remembered scale x distance / remembered distance, all axes
//   anything else                         when the last pair seen has an ended touch, the pinch is over: a scale
//                                         below 1 springs back to 1, the scroll view is switched on again
//
// There is no upper limit; the lower limit 1 holds only once the pinch ends. Only an ended touch ends a pinch: when
// the system cancels the two touches instead, the scroll view stays off until a later pinch ends with a lifted
// finger.

#include "platform/geometry/Geometry.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Touch.h"

namespace letrova {

class ImageView;

class PanZoom : public Component {
 public:
  Ref<ImageView> imageToZoom;  // the photo that is zoomed
  Ref<ImageView> refrenceImg;  // its height sets the photo's display height when selectImg loads one

  float initialFingersDistance = 0.0f;
  Vec3 initialScale{1.0f, 1.0f, 1.0f};
  float width = 0.0f;  // last measured size of refrenceImg
  float height = 0.0f;
  Touch t1;  // the two touches of the last frame that had exactly two
  Touch t2;

  // Picks a photo straight into imageToZoom, sized to the height of refrenceImg. Nothing calls it; a control may.
  void selectImg();

  static void bind(ClassBuilder<PanZoom>& b);

 protected:
  void onFrame() override;

 private:
  void enableScrolling(bool on);
};

}  // namespace letrova
