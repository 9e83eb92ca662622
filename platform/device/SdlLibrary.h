#pragma once

// SDL reached through a table of its functions, filled from the library loaded when the window (or a desktop service
// that talks to it) first needs it rather than linked: SDL and the libraries below it (X11, Wayland, sound, D-Bus)
// are the largest share of what the program would otherwise load before main, and a headless run, --version, `doc`
// and `render` need none of them.

#include <SDL.h>

namespace letrova {

// The SDL functions the desktop front end calls, named without their "SDL_" prefix.
#define LETROVA_SDL_FUNCTIONS(X) \
  X(CreateRenderer) \
  X(CreateTexture) \
  X(CreateWindow) \
  X(Delay) \
  X(DestroyRenderer) \
  X(DestroyTexture) \
  X(DestroyWindow) \
  X(DisableScreenSaver) \
  X(EnableScreenSaver) \
  X(GetClipboardText) \
  X(GetCurrentVideoDriver) \
  X(GetError) \
  X(GetPerformanceCounter) \
  X(GetPerformanceFrequency) \
  X(GetRendererOutputSize) \
  X(GetWindowSize) \
  X(HasClipboardText) \
  X(InitSubSystem) \
  X(PollEvent) \
  X(Quit) \
  X(QuitSubSystem) \
  X(RenderClear) \
  X(RenderCopy) \
  X(RenderPresent) \
  X(RenderReadPixels) \
  X(SetClipboardText) \
  X(SetHint) \
  X(SetRenderDrawColor) \
  X(SetTextInputRect) \
  X(SetTextureBlendMode) \
  X(SetWindowSize) \
  X(StartTextInput) \
  X(StopTextInput) \
  X(UpdateTexture) \
  X(WaitEvent) \
  X(WaitEventTimeout) \
  X(WasInit) \
  X(free) \
  X(getenv)

struct SdlApi {
#define LETROVA_SDL_MEMBER(name) decltype(&::SDL_##name) name = nullptr;
  LETROVA_SDL_FUNCTIONS(LETROVA_SDL_MEMBER)
#undef LETROVA_SDL_MEMBER
};

// The library's file name as the loader looks it up.
inline constexpr const char* kSdlFileName = "libSDL2-2.0.so.0";

// The functions, loading SDL at the first call. Throws std::runtime_error naming the library when it cannot be loaded
// or lacks a function. The library stays loaded for the rest of the process, as SDL's own state is the process's.
const SdlApi& sdl();

// Whether SDL has been loaded and its video part started: a service that only adds to a running window asks this
// first, so that it never loads SDL itself.
bool sdlVideoRunning();

}  // namespace letrova
