#include "tests/app/WindowHand.h"

#include "platform/scene/Node.h"
#include "platform/window/Window.h"

namespace letrova::test {

void HandRoad::wait(int periods) {
  for (int i = 0; i < periods; ++i) then("wait", [](Window&) { return true; });
}

void HandRoad::advance(Window& window) {
  if (m_steps.empty()) {
    window.requestClose();
    return;
  }
  if (m_steps.front().run(window)) m_steps.pop_front();
}

SDL_Point pointOf(const Window& window, const Node& node) {
  const Vec2 screen = node.worldTransform().apply(node.rect().center());  // screen pixels, origin bottom-left
  const Rect shown = window.screenRect();
  const Vec2 image = window.screenPixels();
  const Vec2 drawable = window.drawablePixels();
  const Vec2 points = window.windowPoints();
  const float x = shown.x + screen.x * shown.width / image.x;
  const float y = shown.y + (image.y - screen.y) * shown.height / image.y;
  return {static_cast<int>(x * points.x / drawable.x), static_cast<int>(y * points.y / drawable.y)};
}

void pushMouseButton(Uint32 type, SDL_Point at) {
  SDL_Event event{};
  event.type = type;
  event.button.which = 0;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = at.x;
  event.button.y = at.y;
  SDL_PushEvent(&event);
}

void pushMouseMotion(SDL_Point at) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.which = 0;
  event.motion.state = SDL_BUTTON_LMASK;
  event.motion.x = at.x;
  event.motion.y = at.y;
  SDL_PushEvent(&event);
}

void pushKey(SDL_Keycode code, Uint16 mod, Uint32 type) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = code;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(code);
  event.key.keysym.mod = mod;
  SDL_PushEvent(&event);
}

void pushText(const char* typed) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  SDL_strlcpy(event.text.text, typed, sizeof event.text.text);
  SDL_PushEvent(&event);
}

}  // namespace letrova::test
