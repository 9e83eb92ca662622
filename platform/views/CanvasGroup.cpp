/*
 * Turns the stored switches into the answers that drawing and pointer handling ask for. Each query
 * tests enabled() first, so a disabled group answers as if it were absent.
 */
#include "platform/views/CanvasGroup.h"

#include <algorithm>

namespace letrova {

float CanvasGroup::effectiveAlpha() const { return enabled() ? std::clamp(m_alpha, 0.0f, 1.0f) : 1.0f; }

bool CanvasGroup::passesPointerThrough() const { return enabled() && !m_blocksRaycasts; }

// Leaves out the pass-through case: with both switches off, only passesPointerThrough() is true.
bool CanvasGroup::blocksPointerEvents() const { return enabled() && m_blocksRaycasts && !m_interactable; }

void CanvasGroup::setAlpha(float alpha) {
  if (alpha == m_alpha) return;
  m_alpha = alpha;
  markDrawingChanged();
}

void CanvasGroup::bind(ClassBuilder<CanvasGroup>& b) {
  b.property("enabled", &Component::enabled, &Component::setEnabled);
  b.property("alpha", &CanvasGroup::alpha, &CanvasGroup::setAlpha);
  b.property("interactable", &CanvasGroup::interactable, &CanvasGroup::setInteractable);
  b.property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::setBlocksRaycasts);
}

}  // namespace letrova
