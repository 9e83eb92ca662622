#pragma once

// A value between minValue and maxValue, set by pressing or dragging along the slider or from code. Every value is
// clamped to the range (and rounded to a whole number, halves to even, with wholeNumbers) before it is stored; the
// change event is raised only when the stored value changes, whether the change came from the pointer or from code.
// Several panels rely on this: a handler that sets another slider to the value it already has raises nothing.
//
// The slider does not draw: it moves its parts. Along the slider's axis the fill rect's anchors span from 0 to
// the normalised value and the handle rect's anchors sit at the normalised value, so the views on those nodes
// follow. Pointer positions are measured in the handle's parent rect (else the fill's parent, else this node).

#include "platform/geometry/Geometry.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/PointerHandlers.h"
#include "platform/scene/Ref.h"

namespace letrova {

class Slider : public Component, public PointerDownHandler, public BeginDragHandler, public DragHandler {
 public:
  // Left to right when set, bottom to top when clear.
  bool horizontal = true;
  // Pointer input is ignored while this is false; code may still set the value.
  bool interactable = true;
  // Stretched from the start of the axis to the value.
  NodeRef fillRect;
  // Placed at the value.
  NodeRef handleRect;
  // Fired with the new value (a float) after every change: the bound calls, then the code handlers.
  Event<float> onValueChanged;

  float value() const { return m_value; }
  // Clamps (and rounds with wholeNumbers) the value, stores it and raises the change event when it changed.
  void setValue(float value);
  // The same without raising anything.
  void setValueWithoutNotify(float value);
  // The value as a fraction of the range (0 when the range is empty).
  float normalizedValue() const;
  // Sets the value from a fraction of the range, as setValue.
  void setNormalizedValue(float fraction);

  float minValue() const { return m_minValue; }
  float maxValue() const { return m_maxValue; }
  bool wholeNumbers() const { return m_wholeNumbers; }
  // Change the range or the rounding; the value is clamped again and the change event raised if it moved.
  void setMinValue(float v);
  void setMaxValue(float v);
  void setWholeNumbers(bool on);

  // Sets the value from a world point (screen pixels) as a press there would; no-op while not interactable.
  void setValueFromPointer(Vec2 world);

  static void bind(ClassBuilder<Slider>& b);

 protected:
  void onCreated() override;
  void onPointerDown(const PointerEvent& pointer) override;
  void onBeginDrag(const PointerEvent& pointer) override;
  void onDrag(const PointerEvent& pointer) override;

 private:
  float clampValue(float v) const;
  void set(float v, bool notify);
  void updateVisuals();
  Node& measureNode() const;

  float m_minValue = 0.0f;
  float m_maxValue = 1.0f;
  bool m_wholeNumbers = false;
  float m_value = 0.0f;
  // Where the press hit the handle, along the axis and relative to its centre, so that dragging the handle does not
  // make it jump to the pointer.
  float m_grabOffset = 0.0f;
};

}  // namespace letrova
