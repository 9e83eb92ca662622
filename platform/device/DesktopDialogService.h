#pragma once

#include "platform/device/DeviceLog.h"
#include "platform/device/DialogService.h"

namespace letrova {

// SDL's native message box with the two labels as buttons (Return picks yes, Escape no). It is modal: the call
// returns once the user has chosen, and the action runs before confirm returns. It needs SDL video; without it, or
// when SDL cannot show the box, the failure is logged with the dialog's title and nothing runs.
class DesktopDialogService : public DialogService {
 public:
  explicit DesktopDialogService(DeviceLog log);
  bool confirm(const ConfirmRequest& request, const Action& onYes, const Action& onNo) override;

 private:
  DeviceLog m_log;
};

}  // namespace letrova
