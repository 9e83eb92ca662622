/*
 * Switches a layer's handle group on and off and cancels the layer's scale on the handles.
 * LayerSelection calls showHandles as the selection changes and reads handlesShown to tell whether
 * the layer it remembers is still the selected one. keepHandleSize works apart from that,
 * comparing its inputs with those of its last pass.
 */
#include "canvas/LayerHandles.h"

#include <cmath>

#include "platform/scene/Node.h"

namespace letrova {

void LayerHandles::showHandles(bool shown) {
  CanvasGroup* group = controlButtons.get();
  if (!group) return;
  group->setAlpha(shown ? 1.0f : 0.0f);
  group->setInteractable(shown);
  // Hidden handles let taps through to what lies below (another layer's handles, the canvas).
  group->setBlocksRaycasts(shown);
}

void LayerHandles::keepHandleSize() {
  CanvasGroup* group = controlButtons.get();
  if (!group) return;
  const Vec3 scale = node().localScale();
  const std::size_t handles = static_cast<std::size_t>(group->node().childCount());
  // The starting line width of -1 lets the first call through for any width of zero or more. The
  // handle count is compared too, so a button added at an unchanged scale still gets its size.
  if (scale == m_keptScale && handleLineWidth == m_keptLineWidth && handles == m_keptHandles) return;
  m_keptScale = scale;
  m_keptLineWidth = handleLineWidth;
  m_keptHandles = handles;
  // A scale of nothing cannot be undone; the pinch never gives one.
  const auto inverse = [](float s) { return std::abs(s) > 1e-4f ? 1.0f / s : 1.0f; };
  const Vec2 undo{inverse(scale.x), inverse(scale.y)};
  // At a layer scale of 2 a button is scaled by 0.5, and a line of width 4 is set to 2, which the
  // layer's scale brings back to 4. Equal x anchors mean an upright line, whose width is set;
  // equal y anchors a level one, whose height is set. A child stretched along both axes is left as
  // it is.
  for (Node* handle : group->node().children()) {
    const Vec2 low = handle->anchorMin();
    const Vec2 high = handle->anchorMax();
    if (low == high) {
      handle->setLocalScale({undo.x, undo.y, 1.0f});
    } else if (low.x == high.x) {
      handle->setSizeDelta({handleLineWidth * undo.x, handle->sizeDelta().y});
    } else if (low.y == high.y) {
      handle->setSizeDelta({handle->sizeDelta().x, handleLineWidth * undo.y});
    }
  }
}

bool LayerHandles::handlesShown() const {
  const CanvasGroup* group = controlButtons.get();
  return group && group->interactable() && group->alpha() > 0.0f;
}

void LayerHandles::bind(ClassBuilder<LayerHandles>& b) {
  b.field("controlButtons", &LayerHandles::controlButtons).field("handleLineWidth", &LayerHandles::handleLineWidth);
}

}  // namespace letrova
