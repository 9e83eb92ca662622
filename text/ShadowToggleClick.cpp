/*
 * On pointer down, stores this control's tag in the editor controller, replacing whichever tag was
 * recorded there before.
 */
#include "text/ShadowToggleClick.h"

#include "hub/layerCreator.h"

namespace letrova {

void ShadowToggleClick::onPointerDown(const PointerEvent&) {
  layerCreator::context(scene()).clickedButton = stringName;
}

void ShadowToggleClick::bind(ClassBuilder<ShadowToggleClick>& b) {
  b.field("stringName", &ShadowToggleClick::stringName);
}

}  // namespace letrova
