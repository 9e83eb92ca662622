#pragma once

// Keeps at most one of its toggles on: turning one on (or showing one that is on) turns the others off. The group's
// toggles are those naming it that are shown. With allowSwitchOff clear the last toggle that is on cannot be turned
// off by a tap or from code, and before the group's first frame one toggle is switched on when none is (the first
// that joined).

#include <vector>

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace letrova {

class Toggle;

class ToggleGroup : public Component {
 public:
  // Whether every toggle of the group may be off at once.
  bool allowSwitchOff = false;

  // The shown toggles that belong to this group, in the order they joined.
  std::vector<Toggle*> toggles() const;
  // True when any toggle of the group is on.
  bool anyTogglesOn() const;
  // The toggles of the group that are on (at most one outside a toggle's own change handlers).
  std::vector<Toggle*> activeToggles() const;
  // Turns every toggle off (each raising its change event), even with allowSwitchOff clear.
  void setAllTogglesOff();
  // Turns every toggle except on off, raising their change events; called by a toggle that was switched on.
  void notifyToggleOn(Toggle& on);

  static void bind(ClassBuilder<ToggleGroup>& b);

 protected:
  void beforeFirstFrame() override;

 private:
  friend class Toggle;
  // Membership is kept by Toggle::setGroup.
  void add(Toggle& toggle);
  void remove(Toggle& toggle);

  std::vector<Ref<Toggle>> m_toggles;
};

}  // namespace letrova
