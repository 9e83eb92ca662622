#pragma once

// A hand on a real window under the test X server: SDL events pushed between frame periods at the points where the
// window shows nodes, and a road of steps taken one a frame period.

#include <SDL.h>

#include <deque>
#include <functional>
#include <string>

#include "platform/geometry/Geometry.h"
#include "platform/window/Window.h"
#include "tests/platform/device/EnvironmentGuard.h"
#include "tests/platform/formats/TempFolder.h"
#include "tests/platform/window/XServerTest.h"

namespace letrova {
class Node;
}

namespace letrova::test {

// A suite of windows on the test X server whose app has its home in a folder of the test's own and every server
// address on a closed port, so it starts offline at once.
class OfflineWindowTest : public XServerTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  testing::TempFolder m_root;
  testing::EnvironmentGuard m_environment;
};

// The steps of a road, one a frame period; a step that returns false is tried again the next period.
class HandRoad {
 public:
  using Step = std::function<bool(Window&)>;
  void then(std::string what, Step step) { m_steps.push_back({std::move(what), std::move(step)}); }
  // Waits `periods` frame periods (for the app to react before the next step).
  void wait(int periods);
  // Runs the front step; closes the window at the end of the road.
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

// Where the window shows a point of the screen image (pixels, origin bottom-left), in window points (origin
// top-left); and a node's centre.
SDL_Point windowPoint(const Window& window, Vec2 screen);
SDL_Point pointOf(const Window& window, const Node& node);

void pushMouseButton(Uint32 type, SDL_Point at);
void pushMouseMotion(SDL_Point at, bool pressed);
void pushKey(Uint32 type, SDL_Keycode code, Uint16 modifiers = KMOD_NONE);
void pushText(const char* typed);
void pushWheel(int notches);

// What the window shows, as a PNG in the folder LETROVA_WINDOW_SHOTS names (nothing when it is not set), for a
// person to look at.
void keepShot(Window& window, const std::string& name);

}  // namespace letrova::test
