/*
 * Answers a confirmation from the front of the answer queue and runs the matching callback before
 * confirm returns.
 */
#include "platform/device/ScriptedDialogService.h"

#include "platform/device/DeviceError.h"
#include "platform/formats/SafePath.h"

namespace letrova {

bool ScriptedDialogService::confirm(const ConfirmRequest& request, const Action& onYes, const Action& onNo) {
  if (m_answers.empty()) {
    throw DeviceError("dialog " + quotedName(request.title) +
                      " opened with no answer queued (\"answer yes\" or \"answer no\" must come first)");
  }
  const bool yes = m_answers.front();
  m_answers.pop_front();
  // The answer is taken and recorded before the callback runs, so a dialog opened from inside it
  // gets the next answer.
  m_shown.push_back({request, yes});
  if (yes) {
    if (onYes) onYes();
  } else if (onNo) {
    onNo();
  }
  return true;
}

}  // namespace letrova
