/*
 * Two queues carry a confirmation: m_open holds the unanswered ones with both actions, oldest
 * first, and answer() moves the chosen action of the front one to m_chosen, which pump() empties.
 */
#include "platform/device/DesktopDialogService.h"

#include <utility>

#include "platform/formats/SafePath.h"

namespace letrova {

DesktopDialogService::DesktopDialogService(DeviceLog log) : m_log(orStandardError(std::move(log))) {}

bool DesktopDialogService::confirm(const ConfirmRequest& request, const Action& onYes, const Action& onNo) {
  m_open.push_back({request, onYes, onNo});
  return true;
}

const ConfirmRequest* DesktopDialogService::open() const { return m_open.empty() ? nullptr : &m_open.front().request; }

void DesktopDialogService::answer(bool yes) {
  if (m_open.empty()) return;
  // Moved out before pop_front() destroys the entry; a pointer got from open() is no longer valid
  // after this call.
  Pending answered = std::move(m_open.front());
  m_open.pop_front();
  const std::string& label = yes ? answered.request.yesLabel : answered.request.noLabel;
  m_log("dialog " + quotedName(answered.request.title) + ": " + label);
  m_chosen.push_back(yes ? std::move(answered.onYes) : std::move(answered.onNo));
}

void DesktopDialogService::pump() {
  // An action may ask another confirmation; it opens behind the ones answered now.
  std::deque<Action> chosen;
  // Swapping empties the member first, so an action that itself calls answer() adds to m_chosen
  // and not to the deque being looped over.
  chosen.swap(m_chosen);
  for (const Action& action : chosen) {
    if (action) action();
  }
}

}  // namespace letrova
