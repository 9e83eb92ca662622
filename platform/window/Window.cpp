#include "platform/window/Window.h"
#include "platform/device/SdlLibrary.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <fstream>
#include <vector>

#include "platform/device/DesktopScreenSleepService.h"
#include "platform/render/Renderer.h"
#include "platform/scene/App.h"
#include "platform/window/Letterbox.h"
#include "platform/window/WindowError.h"
#include "platform/window/WindowInput.h"

namespace letrova {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// A frame after a long stall (a dragged window, a debugger) advances the app clock by at most this much.
constexpr double kLongestFrame = 0.25;

double secondsNow() {
  return static_cast<double>(sdl().GetPerformanceCounter()) / static_cast<double>(sdl().GetPerformanceFrequency());
}

std::string sdlError(const std::string& what) { return what + ": " + sdl().GetError(); }

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options) {
  return std::unique_ptr<Window>(new Window(options));
}

Window::Window(const WindowOptions& options) : m_options(options) {
  // Each contact counts once: no mouse events made from touches, no touches made from the mouse.
  sdl().SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  sdl().SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The screen-sleep service decides; SDL would otherwise keep the screen awake whenever a window is open.
  sdl().SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) throw WindowError(sdlError("cannot start SDL video"));
  // Without a display SDL falls back to drivers that show nothing; a window nobody sees would never be closed.
  const std::string driver = sdl().GetCurrentVideoDriver() ? sdl().GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !sdl().getenv("SDL_VIDEODRIVER")) {
    sdl().QuitSubSystem(SDL_INIT_VIDEO);
    throw WindowError("no display to open a window on (SDL found only its " + driver + " driver)");
  }

  const Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? static_cast<Uint32>(SDL_WINDOW_RESIZABLE) : 0u);
  m_window = sdl().CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                              std::max(options.width, 1), std::max(options.height, 1), flags);
  if (m_window) {
    m_renderer = sdl().CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!m_renderer) m_renderer = sdl().CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!m_window || !m_renderer) {
    const std::string reason = sdlError(m_window ? "cannot create a renderer for the window" : "cannot open a window");
    if (m_window) sdl().DestroyWindow(m_window);
    sdl().QuitSubSystem(SDL_INIT_VIDEO);
    throw WindowError(reason);
  }
  sdl().StartTextInput();
}

Window::~Window() {
  sdl().StopTextInput();
  if (m_texture) sdl().DestroyTexture(m_texture);
  sdl().DestroyRenderer(m_renderer);
  sdl().DestroyWindow(m_window);
  sdl().QuitSubSystem(SDL_INIT_VIDEO);
  // The last user of SDL shuts it down whole, which also ends its session-bus connection.
  if (sdl().WasInit(SDL_INIT_EVERYTHING) == 0) sdl().Quit();
}

Vec2 Window::drawablePixels() const {
  int w = 0, h = 0;
  if (sdl().GetRendererOutputSize(m_renderer, &w, &h) != 0) sdl().GetWindowSize(m_window, &w, &h);
  return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
}

Rect Window::screenRect() const { return letterbox(drawablePixels(), m_options.imageShape); }

Vec2 Window::screenPixels() const { return screenRect().size(); }

Vec2 Window::windowPoints() const {
  int w = 0, h = 0;
  sdl().GetWindowSize(m_window, &w, &h);
  return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
}

void Window::setSize(int width, int height) { sdl().SetWindowSize(m_window, std::max(width, 1), std::max(height, 1)); }

void Window::upload(const Renderer& renderer) {
  const int w = renderer.width();
  const int h = renderer.height();
  bool whole = !m_textureFresh;
  if (!m_texture || w != m_textureWidth || h != m_textureHeight) {
    if (m_texture) sdl().DestroyTexture(m_texture);
    // Cairo's ARGB32 words in native byte order are SDL's ARGB8888.
    m_texture = sdl().CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!m_texture) throw WindowError(sdlError("cannot create the window's screen texture"));
    sdl().SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
    m_textureWidth = w;
    m_textureHeight = h;
    whole = true;
  } else if (renderer.frameCount() == m_uploadedFrame && m_textureFresh) {
    return;
  }
  // Only what the renderer redrew; the rest of the texture already holds the same pixels.
  gfx::PixelRect part = whole ? gfx::PixelRect{0, 0, w, h} : renderer.lastRedrawn();
  part.width = std::min(part.width, w - part.x);
  part.height = std::min(part.height, h - part.y);
  if (part.width > 0 && part.height > 0) {
    const int stride = renderer.screen().stride();
    // Texture rows run from the top; the renderer's rect is counted from the bottom.
    const SDL_Rect rect{part.x, h - part.y - part.height, part.width, part.height};
    const std::uint8_t* first = renderer.screen().premultipliedData() + static_cast<std::ptrdiff_t>(rect.y) * stride +
                                static_cast<std::ptrdiff_t>(rect.x) * 4;
    if (sdl().UpdateTexture(m_texture, &rect, first, stride) != 0) {
      throw WindowError(sdlError("cannot copy the screen image into the window"));
    }
  }
  m_uploadedFrame = renderer.frameCount();
  m_textureFresh = true;
}

void Window::present() {
  sdl().SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
  sdl().RenderClear(m_renderer);
  const Rect shown = screenRect();
  const SDL_Rect target{static_cast<int>(shown.x), static_cast<int>(shown.y), static_cast<int>(shown.width),
                        static_cast<int>(shown.height)};
  if (m_texture) sdl().RenderCopy(m_renderer, m_texture, nullptr, &target);
}

gfx::TexturePtr Window::readPresented() {
  // The back buffer is undefined after a present: draw the shown picture again and read that.
  present();
  const Vec2 size = drawablePixels();
  const int w = static_cast<int>(size.x);
  const int h = static_cast<int>(size.y);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
  if (sdl().RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) {
    throw WindowError(sdlError("cannot read the window back"));
  }
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return gfx::Texture::fromPixels(w, h, std::move(pixels), "window");
}

bool Window::needsFrame(const App& app, const WindowInput& input, double sinceLastStep) {
  if (app.needsFrame() || input.pinching()) return true;
  // The app's clock stands still between its frames; a timed wait is due by the real time since the last one.
  const std::optional<double> wake = app.nextWakeTime();
  return wake && *wake <= app.time() + sinceLastStep;
}

void Window::waitForWork(const App& app, double sinceLastStep) {
  // The app's clock stood still since its last frame; the real time since then counts against the wait.
  std::optional<double> wait;
  if (const std::optional<double> wake = app.nextWakeTime()) wait = std::max(*wake - app.time() - sinceLastStep, 0.0);
  if (m_options.frameLimit > 0) wait = std::min(wait.value_or(kFrameSeconds), kFrameSeconds);
  if (!wait) {
    sdl().WaitEvent(nullptr);
    return;
  }
  // Rounded up, so that the wait has come due when the loop wakes.
  const int milliseconds = static_cast<int>(std::ceil(*wait * 1000.0));
  if (milliseconds > 0) sdl().WaitEventTimeout(nullptr, milliseconds);
}

void Window::run(App& app, Renderer& renderer, WindowServices services) {
  WindowInput input(app.input(), app.scene(), services.lowMemory, services.dialogs);
  app.setScreenSize(screenPixels());
  const bool attachHere = renderer.attachedTo() != &app;
  if (attachHere) renderer.attach(app);
  // Registered after the renderer's drawing pass, so it copies the frame just drawn.
  const App::HookId uploadHook = app.addDrawPass([this, &renderer] { upload(renderer); });
  struct Unhook {
    App& app;
    Renderer& renderer;
    App::HookId hook;
    bool detach;
    ~Unhook() {
      app.removeHook(hook);
      if (detach) renderer.detach();
    }
  } unhook{app, renderer, uploadHook, attachHere};
  if (services.screenSleep) services.screenSleep->reapply();

  m_closeRequested = false;
  m_textureFresh = false;
  double last = secondsNow() - kFrameSeconds;
  bool steppedLastPeriod = true;
  bool showAgain = true;
  std::uint64_t shownFrame = renderer.frameCount();
  while (!m_closeRequested) {
    const double frameStart = secondsNow();
    input.setSizes(windowPoints(), drawablePixels(), screenRect());
    SDL_Event event;
    while (sdl().PollEvent(&event)) {
      if (event.type == SDL_QUIT) m_closeRequested = true;
      if (event.type == SDL_DROPFILE && event.drop.file) {
        const std::string path = event.drop.file;
        sdl().free(event.drop.file);
        if (services.fileDropped) services.fileDropped(path);
        continue;
      }
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        app.setScreenSize(screenPixels());
        input.setSizes(windowPoints(), drawablePixels(), screenRect());
      }
      // The window system dropped what the window showed: show the last picture again.
      if (event.type == SDL_WINDOWEVENT &&
          (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        showAgain = true;
      }
      input.handle(event, frameStart);
    }
    if (m_closeRequested) break;
    input.beginFrame(frameStart);
    const bool step = needsFrame(app, input, frameStart - last);
    if (step) {
      // Frames back to back move the clock by real time, a stall by a quarter second at most; after a sleep nothing
      // was running, so the clock catches up at once (a timed wait that woke the loop is then due).
      const double elapsed = frameStart - last;
      app.step(steppedLastPeriod ? std::clamp(elapsed, 0.0, kLongestFrame) : std::max(elapsed, 0.0));
      last = frameStart;
      ++m_framesRun;
    }
    steppedLastPeriod = step;
    if (renderer.frameCount() != shownFrame || showAgain) {
      present();
      sdl().RenderPresent(m_renderer);
      ++m_framesShown;
      shownFrame = renderer.frameCount();
      showAgain = false;
    }
    ++m_framesPassed;
    if (m_options.afterFrame) m_options.afterFrame(*this);
    if (m_options.frameLimit > 0 && m_framesPassed >= m_options.frameLimit) break;
    if (!needsFrame(app, input, secondsNow() - last) && !m_closeRequested) {
      waitForWork(app, secondsNow() - last);
      // A sleep, not a stall: nothing ran, so the next step takes the whole time slept (a timed wait that woke
      // the loop is due then), rather than a stall's quarter second.
      steppedLastPeriod = false;
    } else {
      const double spent = secondsNow() - frameStart;
      if (spent < kFrameSeconds) sdl().Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000.0));
    }
  }

  if (!m_options.presentedShot.empty()) {
    const std::vector<std::uint8_t> png = readPresented()->encodePng();
    std::ofstream out(m_options.presentedShot, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) throw WindowError("cannot write the window picture " + m_options.presentedShot.string());
  }
}

}  // namespace letrova
