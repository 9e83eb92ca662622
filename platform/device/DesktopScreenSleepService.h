#pragma once

#include "platform/device/ScreenSleepService.h"

namespace letrova {

// Maps the setting to SDL's screen saver switch while SDL video runs; set before video starts, it is remembered
// and applied by reapply(), which the window code calls once video is up.
class DesktopScreenSleepService : public ScreenSleepService {
 public:
  void setScreenSleep(ScreenSleep mode) override;
  ScreenSleep screenSleep() const override { return m_mode; }
  // Applies the current setting to SDL if video runs; returns whether it did.
  bool reapply() const;

 private:
  ScreenSleep m_mode = ScreenSleep::SystemSetting;
};

}  // namespace letrova
