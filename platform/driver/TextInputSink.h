#pragma once

#include <string_view>

#include "platform/scene/Key.h"

namespace letrova {

// Where the driver's "type" command sends its text: the focused input field (the app wires this to the controls,
// the window front end sends keyboard text the same way).
class TextInputSink {
 public:
  virtual ~TextInputSink() = default;
  // Replaces the focused field's text as if typed. Returns false when no input field has the focus.
  virtual bool typeText(std::string_view text) = 0;
  // Presses an editing key on the focused field. False when no field has the focus or it does not take the key.
  virtual bool pressKey(Key /*key*/) { return false; }
};

}  // namespace letrova
