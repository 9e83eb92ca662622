/*
 * Keeps one on/off state, shows it through a graphic node and coordinates it with a group. A click
 * or setIsOn() checks the group's rule, changes the state in apply(), then tells the group, which
 * switches the others off through their apply() and so does not come back here. Showing and hiding
 * decide membership.
 */
#include "platform/controls/Toggle.h"

#include "platform/controls/ToggleGroup.h"
#include "platform/scene/Node.h"

namespace letrova {

void Toggle::setIsOn(bool on) {
  if (on == m_isOn) return;
  // A hidden toggle gets no group here, so it can be switched off freely and disturbs no other
  // toggle.
  ToggleGroup* g = isShown() ? m_group.get() : nullptr;
  if (!on && g && !g->allowSwitchOff) {
    // The group keeps one toggle on: this one stays on unless another is on as well.
    bool otherOn = false;
    for (const Toggle* t : g->toggles()) otherOn = otherOn || (t != this && t->isOn());
    if (!otherOn) return;
  }
  apply(on, true);
  // m_isOn is read again because a change handler run by apply() may have switched the toggle back
  // off.
  if (on && g && m_isOn) g->notifyToggleOn(*this);
}

void Toggle::setIsOnWithoutNotify(bool on) { apply(on, false); }

ToggleGroup* Toggle::group() const { return m_group.get(); }

void Toggle::setGroup(ToggleGroup* group) {
  if (ToggleGroup* old = m_group.get()) old->remove(*this);
  m_group = group;
  if (isShown()) joinGroup();
}

void Toggle::onCreated() { updateGraphic(); }

void Toggle::onShown() { joinGroup(); }

void Toggle::onHidden() {
  if (ToggleGroup* g = m_group.get()) g->remove(*this);
}

void Toggle::joinGroup() {
  ToggleGroup* g = m_group.get();
  if (!g) return;
  g->add(*this);
  if (m_isOn) g->notifyToggleOn(*this);
}

void Toggle::onPointerClick(const PointerEvent&) {
  if (!interactable) return;
  setIsOn(!m_isOn);
}

void Toggle::apply(bool on, bool notify) {
  if (on == m_isOn) {
    updateGraphic();
    return;
  }
  m_isOn = on;
  updateGraphic();
  if (!notify) return;
  onValueChanged.fire(on);
}

void Toggle::updateGraphic() {
  if (Node* g = graphic.get()) g->setActive(m_isOn);
}

void Toggle::bind(ClassBuilder<Toggle>& b) {
  b.field("isOn", &Toggle::m_isOn);
  b.field("interactable", &Toggle::interactable);
  b.field("graphic", &Toggle::graphic);
  b.field("group", &Toggle::m_group);
  b.field("onValueChanged", &Toggle::onValueChanged);
  b.operation("setIsOn", &Toggle::setIsOn, {"on"});
}

}  // namespace letrova
