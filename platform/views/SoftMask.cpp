#include "platform/views/SoftMask.h"

namespace letrova {

void SoftMask::bind(ClassBuilder<SoftMask>& b) {
  b.property("enabled", &Component::enabled, &Component::setEnabled);
  b.property("alpha", &SoftMask::alpha, &SoftMask::setAlpha);
  b.property("showMaskGraphic", &SoftMask::showMaskGraphic, &SoftMask::setShowMaskGraphic);
}

}  // namespace letrova
