#pragma once

// A colour chosen with two parts: a hue/saturation area (hue from left to right, saturation from bottom to top)
// and a value strip (brightness from the start to the end of its longer axis: bottom to top, or left to right for
// a strip wider than tall). A press or drag in a part sets the colour from the pointer's place in that part's rect;
// the alpha of the current colour is kept. Setting the colour from code raises the change event when it changes.
//
// The picker does not draw: it places its handles (anchors at the chosen fractions of each part) and tints the
// image views of its parts. The area's image is tinted grey by the chosen value, so a picture of the full-value
// colours (hue across, saturation up) shows the colours at that value; the strip's image is tinted by the
// full-value colour of the chosen hue and saturation, so a picture running from black to white shows the values.

#include "platform/geometry/Color.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/PointerHandlers.h"
#include "platform/scene/Ref.h"

namespace letrova {

// Hue, saturation and value, each from 0 to 1 (hue 1 is red again).
struct Hsv {
  float h = 0.0f;
  float s = 0.0f;
  float v = 0.0f;

  friend constexpr bool operator==(const Hsv&, const Hsv&) = default;
  // The opaque colour of these values with the given alpha.
  Color toColor(float alpha = 1.0f) const;
  // The values of a colour (hue 0 for greys); the alpha is ignored.
  static Hsv fromColor(const Color& c);
};

class ColorPicker : public Component, public PointerDownHandler, public BeginDragHandler, public DragHandler {
 public:
  // Pointer input is ignored while this is false; code may still set the colour.
  bool interactable = true;
  // The node whose rect maps x to hue and y to saturation.
  NodeRef hueSaturationArea;
  // The node whose rect maps its longer axis to value.
  NodeRef valueStrip;
  // Placed (by its anchors, inside the area) at the chosen hue and saturation.
  NodeRef hueSaturationHandle;
  // Placed (by its anchors, inside the strip) at the chosen value.
  NodeRef valueHandle;
  // Fired with the new colour after every change: the bound calls, then the code handlers.
  Event<Color> onValueChanged;

  const Color& color() const { return m_color; }
  // Sets the colour; raises the change event when it changes. A grey keeps the hue chosen before, so the area's
  // handle does not jump.
  void setColor(Color color);
  // The same without raising anything.
  void setColorWithoutNotify(Color color);
  // The chosen hue, saturation and value.
  Hsv hsv() const { return m_hsv; }
  // Sets hue, saturation and value (each clamped to 0..1) keeping the alpha; raises the event on a change.
  void setHsv(Hsv hsv);

  // Sets the colour from a world point (screen pixels) in the area or the strip, as a press there would.
  void pickAt(Vec2 world);

  static void bind(ClassBuilder<ColorPicker>& b);

 protected:
  void onCreated() override;
  void onPointerDown(const PointerEvent& pointer) override;
  void onBeginDrag(const PointerEvent& pointer) override;
  void onDrag(const PointerEvent& pointer) override;

 private:
  enum class Part { None, Area, Strip };

  // Sets the colour from the pointer's place in part (clamped to its rect).
  void pickIn(Part part, Vec2 world);
  // The values of color, keeping the chosen hue for greys and the saturation for black.
  Hsv hsvKeepingChoice(const Color& color) const;
  void apply(Hsv hsv, Color color, bool notify);
  void updateVisuals();

  Color m_color = Color::white();
  Hsv m_hsv{0.0f, 0.0f, 1.0f};
  // The part the current press started in; a drag keeps working on it even outside its rect.
  Part m_dragPart = Part::None;
};

}  // namespace letrova
