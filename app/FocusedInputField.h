#pragma once

#include "platform/driver/TextInputSink.h"

namespace letrova {

// The driver's "type" and "key" go to the input field that has the focus.
class FocusedInputField final : public TextInputSink {
 public:
  bool typeText(std::string_view text) override;
  bool pressKey(Key key) override;
};

}  // namespace letrova
