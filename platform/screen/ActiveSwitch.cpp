/*
 * Forwards the show, hide and toggle calls of event bindings to the owning node, and registers
 * both operations by name.
 */
#include "platform/screen/ActiveSwitch.h"

#include "platform/scene/Node.h"

namespace letrova {

void ActiveSwitch::setActive(bool active) { node().setActive(active); }

void ActiveSwitch::toggleActive() { node().setActive(!node().activeSelf()); }

void ActiveSwitch::bind(ClassBuilder<ActiveSwitch>& b) {
  b.operation("setActive", &ActiveSwitch::setActive, {"active"});
  b.operation("toggleActive", &ActiveSwitch::toggleActive);
}

}  // namespace letrova
