#pragma once

#include "platform/device/DeviceLog.h"
#include "platform/device/ShareService.h"

namespace letrova {

// The desktop has no share sheet: the request is logged, and while SDL video runs its text (and the attached
// file's path on a line of its own) goes to the clipboard so that the user can paste it anywhere.
class DesktopShareService : public ShareService {
 public:
  explicit DesktopShareService(DeviceLog log);
  void share(const ShareRequest& request) override;

 private:
  DeviceLog m_log;
};

}  // namespace letrova
