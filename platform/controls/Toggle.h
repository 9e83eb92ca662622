#pragma once

// An on/off switch. A tap flips it (unless it is the last one on in a group that disallows switching off); its
// graphic node (a checkmark) is active exactly while it is on. Setting isOn from code raises the change event only
// when the value changes, as a tap does; several panels rely on that.

#include "platform/scene/PointerHandlers.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"

namespace letrova {

class ToggleGroup;

class Toggle : public Component, public ClickHandler {
 public:
  // Taps are ignored while this is false; code may still set isOn.
  bool interactable = true;
  // Activated while the toggle is on, deactivated while it is off.
  NodeRef graphic;
  // Fired with the new state (a bool) after every change: the bound calls, then the code handlers.
  Event<bool> onValueChanged;

  bool isOn() const { return m_isOn; }
  // Sets the state; raises the change event when it changes. While the toggle is shown, turning it on turns the
  // group's other toggles off, and turning off the last toggle that is on in a group that disallows it leaves the
  // toggle on and raises nothing.
  void setIsOn(bool on);
  // Sets the state and the graphic without raising anything and without telling the group.
  void setIsOnWithoutNotify(bool on);

  // The group, or none.
  ToggleGroup* group() const;
  // Moves the toggle into group (or out of any with nullptr). A toggle belongs to its group only while it is shown
  // (a prototype does not count); becoming a member while on turns the group's other toggles off.
  void setGroup(ToggleGroup* group);

  static void bind(ClassBuilder<Toggle>& b);

 protected:
  void onCreated() override;
  void onShown() override;
  void onHidden() override;
  void onPointerClick(const PointerEvent& pointer) override;

 private:
  friend class ToggleGroup;
  // Changes the state without asking the group; raises the change event when notify is set and the state changed.
  void apply(bool on, bool notify);
  void updateGraphic();
  void joinGroup();

  bool m_isOn = false;
  Ref<ToggleGroup> m_group;
};

}  // namespace letrova
