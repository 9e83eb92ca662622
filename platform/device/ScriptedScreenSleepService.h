/*
 * Holds the current screen-sleep mode in memory and appends each setting to a list, repeats
 * included: setting the same mode twice gives two entries.
 */
#pragma once

#include <vector>

#include "platform/device/ScreenSleepService.h"

namespace letrova {

// Keeps and records the screen-sleep settings made.
class ScriptedScreenSleepService : public ScreenSleepService {
 public:
  void setScreenSleep(ScreenSleep mode) override {
    m_mode = mode;
    m_changes.push_back(mode);
  }
  ScreenSleep screenSleep() const override { return m_mode; }
  const std::vector<ScreenSleep>& changes() const { return m_changes; }

 private:
  ScreenSleep m_mode = ScreenSleep::SystemSetting;
  std::vector<ScreenSleep> m_changes;
};

}  // namespace letrova
