#pragma once

#include <filesystem>
#include <optional>

namespace letrova {

// Where the driver's "answer" and "pick" commands queue what the next confirmation dialog and the next gallery
// picker return. The app wires it to the scripted device services (app/ScriptedDeviceAnswers).
class ScriptedAnswers {
 public:
  virtual ~ScriptedAnswers() = default;
  // The next confirmation dialog answers yes (true) or no (false); answers are used in the order queued.
  virtual void queueConfirmation(bool yes) = 0;
  // The next picker returns this picture file, or nothing (the user cancelled) for std::nullopt.
  virtual void queuePick(std::optional<std::filesystem::path> picture) = 0;
};

}  // namespace letrova
