/*
 * Turns SDL's screen saver off for NeverSleep and on for every other mode, storing the mode first
 * because reapply() reads it from m_mode.
 */
#include "platform/device/DesktopScreenSleepService.h"
#include "platform/device/SdlLibrary.h"

#include <SDL.h>

namespace letrova {

void DesktopScreenSleepService::setScreenSleep(ScreenSleep mode) {
  m_mode = mode;
  reapply();
}

bool DesktopScreenSleepService::reapply() const {
  if (!sdlVideoRunning()) return false;
  if (m_mode == ScreenSleep::NeverSleep) {
    sdl().DisableScreenSaver();
  } else {
    sdl().EnableScreenSaver();
  }
  return true;
}

}  // namespace letrova
