#pragma once

// A soft mask shows the children of its node only inside the shape of the node's own graphic (its image view's
// picture alpha or its text view's glyphs), multiplied by the mask's alpha; alpha 0 hides them, 0.5 fades them to
// half. The graphic itself is not drawn while the mask is enabled, unless showMaskGraphic is set. A node with a
// soft mask and no graphic limits nothing and only fades its children by the alpha. A disabled mask has no effect:
// the graphic and the children are drawn as usual. While a mask with a graphic is on, the pointer reaches its
// children only inside the node's rect.

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"

namespace letrova {

class SoftMask : public Component {
 public:
  // The opacity of what the mask covers, 0..1 (clamped when drawn); 1 by default.
  float alpha() const { return m_alpha; }
  void setAlpha(float alpha);
  // Also draw the mask's own graphic, under the masked children (off by default).
  bool showMaskGraphic() const { return m_showMaskGraphic; }
  void setShowMaskGraphic(bool on);

  bool clipsPointerToRect() const override;

  static void bind(ClassBuilder<SoftMask>& b);

 private:
  float m_alpha = 1.0f;
  bool m_showMaskGraphic = false;
};

}  // namespace letrova
