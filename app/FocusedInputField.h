#pragma once

#include "platform/driver/TextInputSink.h"

namespace letrova {

class Scene;

// The driver's "type" and "key" go to the input field of the scene that has the focus.
class FocusedInputField final : public TextInputSink {
 public:
  explicit FocusedInputField(const Scene& scene) : m_scene(scene) {}

  bool typeText(std::string_view text) override;
  bool pressKey(Key key) override;

 private:
  const Scene& m_scene;
};

}  // namespace letrova
