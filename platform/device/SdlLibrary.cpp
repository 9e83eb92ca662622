#include "platform/device/SdlLibrary.h"

#include "platform/formats/RuntimeLibrary.h"

namespace letrova {

namespace {

SdlApi load() {
  const RuntimeLibrary library(kSdlFileName);
  SdlApi api;
#define LETROVA_SDL_RESOLVE(name) library.resolve(api.name, "SDL_" #name);
  LETROVA_SDL_FUNCTIONS(LETROVA_SDL_RESOLVE)
#undef LETROVA_SDL_RESOLVE
  return api;
}

}  // namespace

const SdlApi& sdl() {
  // Loaded once and never changed: the table mirrors the one SDL the process has.
  static const SdlApi api = load();
  return api;
}

bool sdlVideoRunning() { return RuntimeLibrary::isLoaded(kSdlFileName) && sdl().WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace letrova
