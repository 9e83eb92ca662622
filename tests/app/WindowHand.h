#pragma once

// A hand on a real window in a test: a road of steps taken one a frame period, and SDL events pushed where the
// window shows a node, as the mouse and the keyboard would send them.

#include <SDL.h>

#include <deque>
#include <functional>
#include <string>

namespace letrova {

class Node;
class Window;

namespace test {

// The steps of a road, one a frame period; a step that returns false is tried again the next period.
class HandRoad {
 public:
  using Step = std::function<bool(Window&)>;
  void then(std::string what, Step step) { m_steps.push_back({std::move(what), std::move(step)}); }
  // Waits `periods` frame periods (for the app to react before the next step).
  void wait(int periods);
  // Takes the next step; closes the window at the end of the road. Call from WindowOptions::afterFrame.
  void advance(Window& window);
  // The step the road waits at, or "" at its end.
  std::string waitingAt() const { return m_steps.empty() ? std::string() : m_steps.front().what; }

 private:
  struct Named {
    std::string what;
    Step run;
  };
  std::deque<Named> m_steps;
};

// Where the window shows a node's centre, in window points (origin top-left).
SDL_Point pointOf(const Window& window, const Node& node);
// The left mouse button pressed or released at a point, and the mouse moved with it held.
void pushMouseButton(Uint32 type, SDL_Point at);
void pushMouseMotion(SDL_Point at);
// A key pressed (or let go, SDL_KEYUP) with the modifiers held (KMOD_*).
void pushKey(SDL_Keycode code, Uint16 mod = KMOD_NONE, Uint32 type = SDL_KEYDOWN);
// Typed text.
void pushText(const char* typed);

}  // namespace test
}  // namespace letrova
