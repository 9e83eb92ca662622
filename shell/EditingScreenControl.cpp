/*
 * Makes the node in EditingScreenCanvas active when this component is shown and inactive when it
 * is hidden; with no node set, nothing happens.
 */
#include "shell/EditingScreenControl.h"

#include "platform/scene/Node.h"

namespace letrova {

void EditingScreenControl::onShown() {
  if (EditingScreenCanvas) EditingScreenCanvas->setActive(true);
}

void EditingScreenControl::onHidden() {
  if (EditingScreenCanvas) EditingScreenCanvas->setActive(false);
}

void EditingScreenControl::bind(ClassBuilder<EditingScreenControl>& b) {
  b.field("EditingScreenCanvas", &EditingScreenControl::EditingScreenCanvas);
}

}  // namespace letrova
