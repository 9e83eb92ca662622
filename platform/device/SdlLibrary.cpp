/*
 * Fills the SDL table on demand; sdlVideoRunning() tests isLoaded first, since sdl() would load
 * the library.
 */
#include "platform/device/SdlLibrary.h"

#include "platform/formats/RuntimeLibrary.h"

namespace letrova {

LETROVA_RUNTIME_TABLE(SdlApi, sdl, kSdlFileName, "SDL_", LETROVA_SDL_FUNCTIONS)

bool sdlVideoRunning() { return RuntimeLibrary::isLoaded(kSdlFileName) && sdl().WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace letrova
