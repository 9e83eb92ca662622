#include "platform/device/SdlLibrary.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace letrova {

namespace {

SdlApi load() {
  void* library = ::dlopen(kSdlFileName, RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = ::dlerror();
    throw std::runtime_error(std::string("SDL could not be loaded: ") + (why ? why : kSdlFileName));
  }
  SdlApi api;
#define LETROVA_SDL_RESOLVE(name)                                                                \
  api.name = reinterpret_cast<decltype(api.name)>(::dlsym(library, "SDL_" #name));              \
  if (api.name == nullptr) throw std::runtime_error(std::string(kSdlFileName) + " has no SDL_" #name);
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

bool sdlVideoRunning() {
  // RTLD_NOLOAD: only an SDL that is already in the process is looked at.
  void* loaded = ::dlopen(kSdlFileName, RTLD_LAZY | RTLD_NOLOAD);
  if (loaded == nullptr) return false;
  ::dlclose(loaded);
  return sdl().WasInit(SDL_INIT_VIDEO) != 0;
}

}  // namespace letrova
