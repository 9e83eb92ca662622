/*
 * Stores the chosen mode before handing it to SDL, so that reapply() can repeat it at a later
 * time.
 */
#include "platform/device/DesktopScreenSleepService.h"

#include <SDL.h>

namespace letrova {

void DesktopScreenSleepService::setScreenSleep(ScreenSleep mode) {
  m_mode = mode;
  reapply();
}

bool DesktopScreenSleepService::reapply() const {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  if (m_mode == ScreenSleep::NeverSleep) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
  return true;
}

}  // namespace letrova
