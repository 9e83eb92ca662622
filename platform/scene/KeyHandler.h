#pragma once

// The interface a component implements to hear the keys that no input field took (class EditorKeys : public
// Component, public KeyHandler). A key goes to the shown key handlers from the topmost node down (the order of
// hit testing: later siblings before earlier ones, children before their parent) until one takes it.

#include "platform/scene/Key.h"

namespace letrova {

class KeyHandler {
 public:
  virtual ~KeyHandler() = default;
  // A key was pressed (with the modifiers held; named shortcuts arrive as themselves, Key.h). True takes it: no
  // handler below hears it.
  virtual bool onKeyDown(const KeyPress& key) = 0;
};

}  // namespace letrova
