/*
 * Ties a script runner to one assembly: the adapters for screen image, text input and answers are
 * members here, and runner() hands out their addresses, so every runner it makes shares them.
 */
#include "app/AssemblyDriver.h"

#include "app/AppAssembly.h"

namespace letrova {

AssemblyDriver::AssemblyDriver(AppAssembly& assembly, std::ostream& out)
    : m_assembly(assembly),
      m_screen(assembly.renderer()),
      m_textInput(assembly.app().scene()),
      m_answers(*assembly.devices().scripted.dialogs, *assembly.devices().scripted.gallery),
      m_out(out) {}

ScriptRunner AssemblyDriver::runner() {
  DriverHooks hooks;
  hooks.screenImage = &m_screen;
  hooks.textInput = &m_textInput;
  hooks.answers = &m_answers;
  hooks.out = &m_out;
  return ScriptRunner(m_assembly.app(), hooks);
}

}  // namespace letrova
