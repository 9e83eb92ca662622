/*
 * Shows a blocking yes/no box and runs the matching action before returning. The result tells
 * whether the box was shown, not which button was chosen; on false neither action has run.
 */
#include "platform/device/DesktopDialogService.h"

#include <SDL.h>

#include <string>

#include "platform/formats/SafePath.h"

namespace letrova {

DesktopDialogService::DesktopDialogService(DeviceLog log) : m_log(orStandardError(std::move(log))) {}

bool DesktopDialogService::confirm(const ConfirmRequest& request, const Action& onYes, const Action& onNo) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    m_log("dialog " + quotedName(request.title) + " not shown: SDL video is not running");
    return false;
  }
  constexpr int kYes = 1;
  constexpr int kNo = 0;
  // SDL lays buttons out in array order; "No" then "Yes" reads as the usual desktop order.
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kNo, request.noLabel.c_str()},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kYes, request.yesLabel.c_str()},
  };
  // The box only borrows the strings' characters, which is enough because request outlives the
  // blocking call below.
  const SDL_MessageBoxData box = {
      SDL_MESSAGEBOX_INFORMATION,
      nullptr,
      request.title.c_str(),
      request.message.c_str(),
      SDL_arraysize(buttons),
      buttons,
      nullptr,
  };
  // Is -1 when the box is closed without a button, which counts as no.
  int chosen = -1;
  if (SDL_ShowMessageBox(&box, &chosen) != 0) {
    m_log("dialog " + quotedName(request.title) + " not shown: " + SDL_GetError());
    return false;
  }
  if (chosen == kYes) {
    if (onYes) onYes();
  } else if (onNo) {
    onNo();
  }
  return true;
}

}  // namespace letrova
