/*
 * Stores the mask's look settings, marking the drawing changed when one differs, and answers
 * whether the pointer is limited to the node's rect.
 */
#include "platform/views/SoftMask.h"

#include "platform/scene/Node.h"
#include "platform/views/Graphic.h"

namespace letrova {

// The graphic is looked up at each call; its own enabled flag plays no part in this test.
bool SoftMask::clipsPointerToRect() const { return enabled() && node().getComponent<Graphic>() != nullptr; }

void SoftMask::setAlpha(float alpha) {
  if (alpha == m_alpha) return;
  m_alpha = alpha;
  markDrawingChanged();
}

void SoftMask::setShowMaskGraphic(bool on) {
  if (on == m_showMaskGraphic) return;
  m_showMaskGraphic = on;
  markDrawingChanged();
}

void SoftMask::bind(ClassBuilder<SoftMask>& b) {
  b.property("enabled", &Component::enabled, &Component::setEnabled);
  b.property("alpha", &SoftMask::alpha, &SoftMask::setAlpha);
  b.property("showMaskGraphic", &SoftMask::showMaskGraphic, &SoftMask::setShowMaskGraphic);
}

}  // namespace letrova
