#pragma once

#include <string_view>

namespace letrova {

// Where the driver's "type" command sends its text: the focused input field (the app wires this to the controls,
// the window front end sends keyboard text the same way).
class TextInputSink {
 public:
  virtual ~TextInputSink() = default;
  // Replaces the focused field's text as if typed. Returns false when no input field has the focus.
  virtual bool typeText(std::string_view text) = 0;
};

}  // namespace letrova
