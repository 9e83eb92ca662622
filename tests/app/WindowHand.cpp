/*
 * Drives a real window by pushing made-up SDL events and running queued steps, in a fixture that
 * gives the app its own home. A test maps a node or an image point to window points and pushes
 * events there, which wait in SDL's queue until they are polled. Steps sit in one deque: the front
 * one runs again until it returns true, and an empty deque asks the window to close.
 */
#include "tests/app/WindowHand.h"

#include <filesystem>

#include "shell/Const.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/scene/Node.h"

namespace letrova::test {

void OfflineWindowTest::SetUp() {
  XServerTest::SetUp();
  // A skip in the base SetUp returns only from that call, so the rest has to be left out here.
  if (IsSkipped()) return;
  m_environment.set("HOME", (m_root.path() / "home").string());
  // A set XDG variable takes precedence over HOME and could lead the app out of the temporary
  // folder.
  for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) m_environment.unset(name);
  std::filesystem::create_directories(m_root.path() / "home");
  Const::resetForTests();
  ConstOverrides offline;
  offline.serverUrl = offline.fontServerUrl = offline.adsServerUrl = "http://127.0.0.1:1/";
  Const::configure(offline);
}

void OfflineWindowTest::TearDown() { Const::resetForTests(); }

void HandRoad::wait(int periods) {
  for (int i = 0; i < periods; ++i) then("wait", [](Window&) { return true; });
}

void HandRoad::advance(Window& window) {
  if (m_steps.empty()) {
    window.requestClose();
    return;
  }
  // The step is popped after it has run, so it may append further steps with then() meanwhile;
  // push_back leaves the front of a deque in place.
  if (m_steps.front().run(window)) m_steps.pop_front();
}

SDL_Point windowPoint(const Window& window, Vec2 screen) {
  const Rect shown = window.screenRect();
  const Vec2 image = window.screenPixels();
  const Vec2 drawable = window.drawablePixels();
  const Vec2 points = window.windowPoints();
  // Image pixels go to drawable pixels, then to points. A 1000x500 image shown at 500x250 from (0,
  // 0) puts (200, 100) at (100, 200); with two drawable pixels a point that is (50, 100).
  const float x = shown.x + screen.x * shown.width / image.x;
  const float y = shown.y + (image.y - screen.y) * shown.height / image.y;
  return {static_cast<int>(x * points.x / drawable.x), static_cast<int>(y * points.y / drawable.y)};
}

SDL_Point pointOf(const Window& window, const Node& node) {
  return windowPoint(window, node.worldTransform().apply(node.rect().center()));
}

void pushMouseButton(Uint32 type, SDL_Point at) {
  SDL_Event event{};
  event.type = type;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = at.x;
  event.button.y = at.y;
  SDL_PushEvent(&event);
}

void pushMouseMotion(SDL_Point at, bool pressed) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.state = pressed ? SDL_BUTTON_LMASK : 0;
  event.motion.x = at.x;
  event.motion.y = at.y;
  SDL_PushEvent(&event);
}

void pushKey(Uint32 type, SDL_Keycode code, Uint16 modifiers) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = code;
  event.key.keysym.mod = modifiers;
  SDL_PushEvent(&event);
}

void pushText(const char* typed) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // The event holds a fixed buffer, so a longer text is cut to fit with its terminator.
  SDL_strlcpy(event.text.text, typed, sizeof event.text.text);
  SDL_PushEvent(&event);
}

void pushWheel(int notches) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.y = notches;
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&event);
}

void keepShot(Window& window, const std::string& name) {
  const char* folder = std::getenv("LETROVA_WINDOW_SHOTS");
  if (!folder || !*folder) return;
  const std::vector<std::uint8_t> png = window.readPresented()->encodePng();
  std::ofstream out(std::filesystem::path(folder) / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

}  // namespace letrova::test
