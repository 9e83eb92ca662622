#pragma once

// The part of a layer's drag handler that the selection logic uses: the handle group (close, edit, rotate and
// resize buttons) that shows on the selected layer only. The drag handler (gestures/DragNMove) derives from this
// and adds the gestures; the editor controller reaches the group through getComponent<LayerHandles>().

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/views/CanvasGroup.h"

namespace letrova {

class LayerHandles : public Component {
 public:
  // The layer's handles: a group whose alpha and interactive flag the selection switches.
  Ref<CanvasGroup> controlButtons;
  // The thickness of the outline's lines on the canvas, whatever the layer's scale.
  float handleLineWidth = 4.0f;

  // Shows the handles (alpha 1, interactive) or hides them (alpha 0, not interactive, letting taps through);
  // nothing without a group.
  void showHandles(bool shown);
  // True while the handles show (the layer is the selected one).
  bool handlesShown() const;
  // Undoes the layer's scale on its handles, so that they keep one size on the canvas: each button (a child of the
  // group anchored at a point) is scaled by the inverse of the layer's scale, and each outline line (anchored along
  // one side) keeps handleLineWidth across. Sets only what differs, and does nothing while the layer's scale and
  // the line width are those it last kept the handles for (it runs every frame on every layer).
  void keepHandleSize();

  static void bind(ClassBuilder<LayerHandles>& b);

 private:
  Vec3 m_keptScale{0.0f, 0.0f, 0.0f};
  float m_keptLineWidth = -1.0f;
  std::size_t m_keptHandles = 0;
};

}  // namespace letrova
