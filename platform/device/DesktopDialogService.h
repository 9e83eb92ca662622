#pragma once

#include <deque>

#include "platform/device/DeviceLog.h"
#include "platform/device/DialogService.h"

namespace letrova {

// Confirmations drawn in the app (the renderer's overlay draws open() as a card over the dimmed screen) and answered
// by the window's input: Enter is yes, Escape no, a click on a button that button. confirm() returns at once; the
// chosen action runs in the next pump(), inside a frame like any other work, never inside an input event. A
// confirmation asked while one is open waits behind it.
class DesktopDialogService : public DialogService {
 public:
  explicit DesktopDialogService(DeviceLog log = {});
  bool confirm(const ConfirmRequest& request, const Action& onYes, const Action& onNo) override;

  // The confirmation on screen, or nullptr.
  const ConfirmRequest* open() const;
  // The user's choice for the open confirmation: it leaves the screen now and its action runs at the next pump().
  void answer(bool yes);
  void pump() override;
  bool busy() const override { return !m_chosen.empty(); }

 private:
  struct Pending {
    ConfirmRequest request;
    Action onYes;
    Action onNo;
  };
  DeviceLog m_log;
  std::deque<Pending> m_open;
  std::deque<Action> m_chosen;  // the actions of answers given, for the next pump()
};

}  // namespace letrova
