#pragma once

#include "platform/driver/TextInputSink.h"

namespace letrova {

// The driver's "type" goes to the input field that has the focus.
class FocusedInputField final : public TextInputSink {
 public:
  bool typeText(std::string_view text) override;
};

}  // namespace letrova
