/*
 * Keeps the gradient's settings in the drawing layer's own struct and tells the text view on the
 * same node when one changes. Nothing is drawn here: the text view reads effect() while it builds
 * its vertices, so each setter that alters a value ends in changed().
 */
#include "platform/views/GradientEffect.h"

#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneError.h"
#include "platform/views/TextView.h"

namespace letrova {

void GradientEffect::setDirection(gfx::GradientDirection direction) {
  if (m_effect.direction == direction) return;
  m_effect.direction = direction;
  changed();
}

std::string GradientEffect::directionName() const { return std::string(gfx::gradientDirectionName(direction())); }

void GradientEffect::setDirectionName(std::string name) {
  // The name is resolved before anything is stored, so a failed call leaves the old direction in
  // place.
  const std::optional<gfx::GradientDirection> direction = gfx::gradientDirectionFromName(name);
  if (!direction) {
    throw SceneError("gradient effect on '" + node().path() + "': unknown direction '" + name +
                     "' (expected Horizontal, Vertical, Angle or Diagonal)");
  }
  setDirection(*direction);
}

Color GradientEffect::color1() const { return m_effect.color1; }
Color GradientEffect::color2() const { return m_effect.color2; }
Color GradientEffect::color3() const { return m_effect.color3; }
Color GradientEffect::color4() const { return m_effect.color4; }
void GradientEffect::setColor1(Color c) { setColor(m_effect.color1, c); }
void GradientEffect::setColor2(Color c) { setColor(m_effect.color2, c); }
void GradientEffect::setColor3(Color c) { setColor(m_effect.color3, c); }
void GradientEffect::setColor4(Color c) { setColor(m_effect.color4, c); }

void GradientEffect::setAngle(float degrees) {
  if (m_effect.angle == degrees) return;
  m_effect.angle = degrees;
  changed();
}

// The slot is a reference to one of the colours inside m_effect, which lets the four public
// setters share one comparison and one notification.
void GradientEffect::setColor(Color& slot, Color c) {
  if (slot == c) return;
  slot = c;
  changed();
}

void GradientEffect::changed() {
  // The gradient is baked into the vertices, so a redraw alone would show the old colours. Without
  // a text view the setting is just stored, and a later vertex build reads it.
  if (TextView* text = node().getComponent<TextView>()) text->setVerticesDirty();
}

void GradientEffect::bind(ClassBuilder<GradientEffect>& b) {
  b.property("enabled", &Component::enabled, &Component::setEnabled);
  b.property("direction", &GradientEffect::directionName, &GradientEffect::setDirectionName);
  b.property("color1", &GradientEffect::color1, &GradientEffect::setColor1);
  b.property("color2", &GradientEffect::color2, &GradientEffect::setColor2);
  b.property("color3", &GradientEffect::color3, &GradientEffect::setColor3);
  b.property("color4", &GradientEffect::color4, &GradientEffect::setColor4);
  b.property("angle", &GradientEffect::angle, &GradientEffect::setAngle);
}

}  // namespace letrova
