/*
 * Passes the driver's queued answers to the scripted services, turning a picked path into a string
 * and keeping an absent one absent.
 */
#include "app/ScriptedDeviceAnswers.h"

#include "platform/device/ScriptedDialogService.h"
#include "platform/device/ScriptedGalleryService.h"

namespace letrova {

void ScriptedDeviceAnswers::queueConfirmation(bool yes) { m_dialogs.queueAnswer(yes); }

void ScriptedDeviceAnswers::queuePick(std::optional<std::filesystem::path> picture) {
  m_gallery.queuePick(picture ? std::optional<std::string>(picture->string()) : std::nullopt);
}

}  // namespace letrova
