#pragma once

namespace letrova {

enum class ScreenSleep {
  NeverSleep,     // the screen never dims or locks while the app runs (the sleep timeout -1)
  SystemSetting,  // the system's own timeout
};

// The screen-sleep setting.
class ScreenSleepService {
 public:
  virtual ~ScreenSleepService() = default;
  virtual void setScreenSleep(ScreenSleep mode) = 0;
  virtual ScreenSleep screenSleep() const = 0;
};

}  // namespace letrova
