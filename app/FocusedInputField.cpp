/*
 * Text goes to whichever input field holds the focus at the moment of the call, and typing reports
 * false when none does.
 */
#include "app/FocusedInputField.h"

#include <string>

#include "platform/controls/InputField.h"

namespace letrova {

bool FocusedInputField::typeText(std::string_view text) {
  InputField* field = InputField::focused(m_scene);
  if (!field) return false;
  field->typeText(std::string(text));
  return true;
}

bool FocusedInputField::pressKey(Key key) { return InputField::pressKeyOnFocused(m_scene, key); }

}  // namespace letrova
