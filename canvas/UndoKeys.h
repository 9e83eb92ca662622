#pragma once

// The undo shortcuts of the editor (Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y in the window, "key undo" and "key redo" for
// the driver): on a node of the editing screen, so they apply only while it is shown.

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/KeyHandler.h"

namespace letrova {

class UndoKeys : public Component, public KeyHandler {
 public:
  static void bind(ClassBuilder<UndoKeys>&) {}

 protected:
  bool onKeyDown(const KeyPress& press) override;
};

}  // namespace letrova
