#include "platform/device/DesktopShareService.h"

#include <SDL.h>

#include <string>

#include "platform/formats/SafePath.h"

namespace letrova {

DesktopShareService::DesktopShareService(DeviceLog log) : m_log(orStandardError(std::move(log))) {}

void DesktopShareService::share(const ShareRequest& request) {
  std::string line = "share: subject " + quotedName(request.subject) + ", text " + quotedName(request.text);
  if (request.filePath) line += ", file " + quotedName(*request.filePath);
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    std::string clip = request.text;
    if (request.filePath) clip += "\n" + *request.filePath;
    line += SDL_SetClipboardText(clip.c_str()) == 0 ? " (copied to the clipboard)"
                                                    : std::string(" (clipboard: ") + SDL_GetError() + ")";
  }
  m_log(line);
}

}  // namespace letrova
