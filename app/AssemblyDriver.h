#pragma once

#include <iosfwd>

#include "app/FocusedInputField.h"
#include "app/RendererScreenImage.h"
#include "app/ScriptedDeviceAnswers.h"
#include "platform/driver/ScriptRunner.h"

namespace letrova {

class AppAssembly;

// The driver's hooks on an assembly with scripted devices: "shot" reads its renderer's screen image, "type" the
// focused input field, "answer" and "pick" its scripted dialogs and gallery; "dump" without a file writes to out.
class AssemblyDriver {
 public:
  // The assembly must have been made with AppAssembly::Devices::Scripted.
  AssemblyDriver(AppAssembly& assembly, std::ostream& out);
  AssemblyDriver(const AssemblyDriver&) = delete;
  AssemblyDriver& operator=(const AssemblyDriver&) = delete;

  // A runner for the assembly's app with these hooks; it refers to them, so it lives no longer than this driver.
  ScriptRunner runner();

 private:
  AppAssembly& m_assembly;
  RendererScreenImage m_screen;
  FocusedInputField m_textInput;
  ScriptedDeviceAnswers m_answers;
  std::ostream& m_out;
};

}  // namespace letrova
