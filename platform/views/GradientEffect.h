#pragma once

// A gradient on a text view (on the same node), multiplied into the text's vertex colours over the box of its
// characters: "Horizontal" color1 at the left to color2 at the right, "Vertical" color1 at the top to color2 at the
// bottom, "Angle" color1 to color2 along `angle` (degrees counter-clockwise from pointing right, 45 by default),
// "Diagonal" one colour per corner (color1 top-left, color2 top-right, color3 bottom-left, color4 bottom-right); see
// gfx::GradientEffect. With all four colours white the text is exactly as without the effect. A disabled effect
// does nothing.

#include <string>

#include "platform/geometry/Color.h"
#include "platform/gfx/GradientEffect.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"

namespace letrova {

class GradientEffect : public Component {
 public:
  gfx::GradientDirection direction() const { return m_effect.direction; }
  void setDirection(gfx::GradientDirection direction);
  // The direction's name: "Horizontal", "Vertical", "Angle" or "Diagonal".
  std::string directionName() const;
  // Sets the direction by its exact (case-sensitive) name; throws SceneError naming the node for any other name.
  void setDirectionName(std::string name);

  Color color1() const;
  void setColor1(Color c);
  Color color2() const;
  void setColor2(Color c);
  Color color3() const;
  void setColor3(Color c);
  Color color4() const;
  void setColor4(Color c);

  // The direction of "Angle" in degrees.
  float angle() const { return m_effect.angle; }
  void setAngle(float degrees);

  // The gradient as the drawing layer applies it.
  const gfx::GradientEffect& effect() const { return m_effect; }

  static void bind(ClassBuilder<GradientEffect>& b);

 protected:
  void onShown() override { changed(); }
  void onHidden() override { changed(); }

 private:
  void setColor(Color& slot, Color c);
  // Makes the text view on this node rebuild its vertex colours.
  void changed();

  gfx::GradientEffect m_effect;
};

}  // namespace letrova
