#pragma once

// A drop shadow under a text view (on the same node): the text's glyphs again, moved by the offset (in the text
// view's local units, y up: the default lies right of and below the text) and drawn in the shadow colour, whose
// alpha is multiplied by each character's alpha, and softened by the blur (a glow, 0 by default: sharp). The
// shadow shows while the component is enabled.

#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"
#include "platform/gfx/DropShadow.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"

namespace letrova {

class DropShadowEffect : public Component {
 public:
  // The shadow colour with its alpha; black at half alpha by default.
  Color color() const { return m_color; }
  void setColor(Color c);
  // The shadow's offset from the text, in the text view's local units.
  Vec2 offset() const { return m_offset; }
  void setOffset(Vec2 offset);
  // The blur radius in the text view's local units; negative counts as 0.
  float blur() const { return m_blur; }
  void setBlur(float blur);

  // The shadow as the painter draws it (enabled follows the component).
  gfx::DropShadow shadow() const;

  static void bind(ClassBuilder<DropShadowEffect>& b);

 private:
  Color m_color{0.0f, 0.0f, 0.0f, 0.5f};
  Vec2 m_offset{1.0f, -1.0f};
  float m_blur = 0.0f;
};

}  // namespace letrova
