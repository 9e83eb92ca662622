/*
 * Holds references to the toggles that joined and switches them off when another goes on. Toggles
 * add and remove themselves as they are shown and hidden, and report through notifyToggleOn(). The
 * loops that switch toggles run over the copy made by toggles(), because change handlers fired by
 * apply() may alter m_toggles meanwhile.
 */
#include "platform/controls/ToggleGroup.h"

#include <algorithm>

#include "platform/controls/Toggle.h"

namespace letrova {

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (const Ref<Toggle>& t : m_toggles) {
    if (Toggle* toggle = t.get()) out.push_back(toggle);
  }
  return out;
}

bool ToggleGroup::anyTogglesOn() const {
  const auto all = toggles();
  return std::any_of(all.begin(), all.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::activeToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles()) {
    if (t->isOn()) out.push_back(t);
  }
  return out;
}

void ToggleGroup::setAllTogglesOff() {
  // apply() skips the check in Toggle::setIsOn(), which would keep the last one on.
  for (Toggle* t : toggles()) t->apply(false, true);
}

void ToggleGroup::notifyToggleOn(Toggle& on) {
  for (Toggle* t : toggles()) {
    if (t != &on) t->apply(false, true);
  }
}

void ToggleGroup::beforeFirstFrame() {
  // The screen description may leave several toggles on, or none: the group starts with exactly one on unless it
  // allows all off, and then with at most one.
  const auto on = activeToggles();
  if (on.empty()) {
    if (!allowSwitchOff) {
      const auto all = toggles();
      if (!all.empty()) all.front()->setIsOn(true);
    }
    return;
  }
  // The first to join wins: if the second and third are on, the third goes off.
  notifyToggleOn(*on.front());
}

void ToggleGroup::add(Toggle& toggle) {
  std::erase_if(m_toggles, [](const Ref<Toggle>& t) { return !t; });
  // setGroup() and onShown() can both bring the same toggle here; it keeps its first place.
  if (std::find(m_toggles.begin(), m_toggles.end(), Ref<Toggle>(toggle)) == m_toggles.end()) {
    m_toggles.emplace_back(toggle);
  }
}

void ToggleGroup::remove(Toggle& toggle) {
  std::erase_if(m_toggles, [&toggle](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

void ToggleGroup::bind(ClassBuilder<ToggleGroup>& b) {
  b.field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
  b.operation("setAllTogglesOff", &ToggleGroup::setAllTogglesOff);
}

}  // namespace letrova
