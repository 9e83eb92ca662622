#pragma once

// The desktop front end: an SDL2 window that shows the screen image and feeds the app its input (WindowInput.h).
//
// The screen image follows the window and keeps the shape of the reference canvas: it is the largest rect of that
// shape in the window's drawable area, centred, with black bars beside it (or above and below) in a window of
// another shape (Letterbox.h). A resized window gives the app a new screen size (App::setScreenSize), so the
// canvas is scaled to it, and touches are mapped through the same rect. Each frame period of run():
//   1. SDL events become input (touches, scrolls, keys to the focused input field, low memory);
//   2. when the app needs a frame (App::needsFrame), app.step(dt) with dt the real time since the previous frame (at
//      most a quarter second while frames run back to back; the whole idle span after a sleep, since nothing ran),
//      which lays out and draws the screen image through the renderer;
//   3. when the renderer drew a new image, the part it redrew is copied into the window and shown. What end-of-frame
//      tasks draw afterwards (a capture rendering the canvas on black and white) is never shown.
// Frames are paced to about 60 a second. While the app needs no frame the loop sleeps in SDL_WaitEventTimeout until
// an event arrives or the app's next timed wait comes due (App::nextWakeTime), so an idle app takes no CPU.

#include <filesystem>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/geometry/Geometry.h"
#include "platform/gfx/Texture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace letrova {

class App;
class DesktopDialogService;
class DesktopScreenSleepService;
class LowMemoryNotifier;
class Renderer;
class Window;
class WindowInput;

struct WindowOptions {
  std::string title = "Letrova";
  // The window's size in points (a portrait phone at half size by default).
  int width = 540;
  int height = 960;
  // The shape the screen image keeps (the reference canvas); a zero side lets the image fill the window.
  Vec2 imageShape{1080.0f, 1920.0f};
  bool resizable = true;
  // run() returns after this many frame periods, each one frame run or slept through (0: when the window is closed).
  // With a limit, an idle period sleeps one frame's time at most, so --frames 60 keeps the window about a second.
  long frameLimit = 0;
  // When set, run() writes what the window showed last, read back from the window's renderer, as a PNG file here
  // before it returns.
  std::filesystem::path presentedShot;
  // Called after each frame period (tests and demos act on the window between frames).
  std::function<void(Window&)> afterFrame;
};

// Device services the window serves; each may be null.
struct WindowServices {
  // Hears SDL_APP_LOWMEMORY.
  LowMemoryNotifier* lowMemory = nullptr;
  // Applies the screen-sleep setting once video runs (the service maps it to SDL_DisableScreenSaver).
  DesktopScreenSleepService* screenSleep = nullptr;
  // The confirmations drawn in the app: while one is open, the keyboard and the pointer answer it.
  DesktopDialogService* dialogs = nullptr;
  // Hears SDL_DROPFILE: called with the path of each file dropped on the window, between frames.
  std::function<void(const std::string& path)> fileDropped;
};

class Window {
 public:
  // Opens the window; throws WindowError when SDL video or a renderer cannot start, or when there is no display
  // (SDL's offscreen and dummy drivers count as none unless SDL_VIDEODRIVER asks for them).
  [[nodiscard]] static std::unique_ptr<Window> open(const WindowOptions& options = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The window's drawable area in pixels.
  Vec2 drawablePixels() const;
  // Where the screen image is shown in the drawable area (pixels, origin top-left).
  Rect screenRect() const;
  // The size of the screen image in pixels (the size of screenRect()).
  Vec2 screenPixels() const;
  // The window's size in points.
  Vec2 windowPoints() const;
  // Asks the window system for a new window size in points; the screen image follows in the next frame.
  void setSize(int width, int height);
  // Makes run() return after the current frame.
  void requestClose() { m_closeRequested = true; }
  // Frames shown by run() so far: frames the renderer drew anew (an idle app shows none).
  long framesShown() const { return m_framesShown; }
  // Frame periods run() went through so far, a frame run or slept through.
  long framesPassed() const { return m_framesPassed; }
  // Frames the app ran in run() so far (App::step calls).
  long framesRun() const { return m_framesRun; }

  // Runs the app until the window is closed or the frame limit is reached; a renderer not yet attached to the app
  // is attached for that time (it must be the renderer of the app's scene). Exceptions in the app's frame (copying the
  // screen image into the window included) are logged by the app and the loop goes on.
  void run(App& app, Renderer& renderer, WindowServices services = {});

  // What the window shows now, bars included, read back from its renderer as an opaque texture of
  // drawablePixels().
  gfx::TexturePtr readPresented();

 private:
  explicit Window(const WindowOptions& options);
  // Copies what the renderer redrew into the window's texture (in the drawing step, right after the renderer drew).
  void upload(const Renderer& renderer);
  void present();
  // Whether a frame has work now: the app needs one, a pinch moves, or a timed wait has come due in real time.
  static bool needsFrame(const App& app, const WindowInput& input, double sinceLastStep);
  // Sleeps until an SDL event arrives or the app's next timed wait comes due; at most one frame with a frame limit.
  void waitForWork(const App& app, double sinceLastStep);

  WindowOptions m_options;
  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_texture = nullptr;
  int m_textureWidth = 0;
  int m_textureHeight = 0;
  bool m_closeRequested = false;
  long m_framesShown = 0;
  long m_framesPassed = 0;
  long m_framesRun = 0;
  // The renderer's frame count when the window's texture was last updated.
  std::uint64_t m_uploadedFrame = 0;
  bool m_textureFresh = false;
};

}  // namespace letrova
