#pragma once

#include "platform/driver/ScriptedAnswers.h"

namespace letrova {

class ScriptedDialogService;
class ScriptedGalleryService;

// The driver's "answer" and "pick" feed the scripted confirmation dialog and gallery picker.
class ScriptedDeviceAnswers final : public ScriptedAnswers {
 public:
  ScriptedDeviceAnswers(ScriptedDialogService& dialogs, ScriptedGalleryService& gallery)
      : m_dialogs(dialogs), m_gallery(gallery) {}

  void queueConfirmation(bool yes) override;
  void queuePick(std::optional<std::filesystem::path> picture) override;

 private:
  ScriptedDialogService& m_dialogs;
  ScriptedGalleryService& m_gallery;
};

}  // namespace letrova
