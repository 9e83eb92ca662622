#pragma once

// A canvas group fades a node and everything below it, and switches the pointer for that subtree. Alphas of nested
// groups multiply down: a view under groups of alpha 0.5 and 0.4 is drawn at 0.2 of its own alpha. A group of
// alpha 0 draws nothing of its subtree. While the group is disabled it has no effect.
//
// Pointer: with blocksRaycasts off, the pointer passes through the subtree to what lies below; with interactable
// off (and blocksRaycasts on), the subtree still catches the pointer but none of its handlers receive events.

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"

namespace letrova {

class CanvasGroup : public Component {
 public:
  // The group's opacity, 0..1 (clamped when drawn); 1 by default.
  float alpha() const { return m_alpha; }
  void setAlpha(float alpha);
  bool interactable() const { return m_interactable; }
  void setInteractable(bool on) { m_interactable = on; }
  bool blocksRaycasts() const { return m_blocksRaycasts; }
  void setBlocksRaycasts(bool on) { m_blocksRaycasts = on; }

  // The alpha this group applies while enabled, clamped to 0..1; 1 while disabled.
  float effectiveAlpha() const;

  bool passesPointerThrough() const override;
  bool blocksPointerEvents() const override;

  static void bind(ClassBuilder<CanvasGroup>& b);

 private:
  float m_alpha = 1.0f;
  bool m_interactable = true;
  bool m_blocksRaycasts = true;
};

}  // namespace letrova
