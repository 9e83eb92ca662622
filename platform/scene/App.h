#pragma once

// The app: one scene, its registry, log, clock, frame tasks and touch input, and the frame loop.
//
// One frame, step(dt), on one thread, in this order:
//   1. Input         the clock advances by dt; queued pointer events become touches and touch events, queued
//                    keys go to the key handlers (KeyRouter.h)
//   2. BeforeFirst   beforeFirstFrame calls
//   3. Frame         onFrame calls
//   4. Tasks         tasks waiting for the next frame, seconds, conditions, completions
//   5. Network       network pumps (hooks: the HTTP client registers its non-blocking pump)
//   6. Layout        layout passes (hooks: layout groups, text geometry, mesh effects)
//   7. Draw          draw passes (hooks: the renderer)
//   8. EndOfFrame    tasks waiting for the end of the frame (screen reads are valid here)
//   9. Destroy       every destroy() of the frame takes effect
// A hook or callback that throws is logged and the frame goes on.
//
// Idle: a window runs a frame only when needsFrame() says that one has work to do, and otherwise sleeps until input
// arrives or the app time that nextWakeTime() names. Work is: input waiting or touches down, lifecycle calls or
// destroys due, a task that resumes in the next frame (Awaitables.h: the next frame, the end of a frame, a condition
// polled each frame, a completion or task that is done), a busy network pump, a frame asked for with requestFrame(),
// or a change of what the scene shows since the last frame began (an animation that changes something each frame
// keeps frames coming; the frame after the last change finds nothing to do). A component that animates without
// changing the scene every frame asks for each frame with requestFrame() (or awaits nextFrame() in a task).
//
// Screen mapping: the screen description is laid out on a reference canvas (1080 x 1920 canvas units). It is
// scaled by scaleFactor() = min(screen width / reference width, screen height / reference height) so that the
// whole reference canvas fits, and the canvas grows along the other axis to fill the screen. World space is
// screen pixels with the origin at the bottom-left; touches are given in the same pixels (Input.h).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry/Geometry.h"
#include "platform/scene/Clock.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Input.h"
#include "platform/scene/Log.h"
#include "platform/scene/PointerRouter.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TaskScheduler.h"

namespace letrova {

// The frame step being run (Idle between frames).
enum class FramePhase { Idle, Input, BeforeFirst, Frame, Tasks, Network, Layout, Draw, EndOfFrame, Destroy };

struct AppConfig {
  // The canvas the screens are designed for, in canvas units.
  Vec2 referenceSize{1080.0f, 1920.0f};
  // The screen (window or headless image) in pixels.
  Vec2 screenSize{1080.0f, 1920.0f};
};

class App {
 public:
  using Hook = std::function<void()>;
  using HookId = int;

  explicit App(AppConfig config = {});
  // Ends the scene (every component hidden and destroyed), then the tasks.
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  Scene& scene() { return m_scene; }
  Node& root() { return m_scene.root(); }
  ComponentRegistry& registry() { return m_registry; }
  TaskScheduler& tasks() { return m_tasks; }
  Log& log() { return m_log; }
  const Clock& clock() const { return m_clock; }
  // Where the window or the driver feeds touches and keys, and where components read the current touches (it is
  // also the scene's Input service).
  Input& input() { return m_input; }
  // Routes the touches to components (hit testing, drag threshold).
  PointerRouter& pointerRouter() { return m_router; }

  // Seconds of app time (advanced only by step()).
  double time() const { return m_clock.time(); }
  // The number of the current frame (0 before the first step).
  long frameCount() const { return m_clock.frame(); }
  // The step being run.
  FramePhase phase() const { return m_phase; }

  // Runs one frame of dt seconds (the headless driver uses 1/60).
  void step(double dt = 1.0 / 60.0);

  // ---- Idle ----

  // Whether the next frame has work to do (see "Idle" above); false means a frame now would change nothing.
  bool needsFrame() const;
  // The app time at which a timed wait comes due (a task's seconds, a wake source's time), or nothing.
  std::optional<double> nextWakeTime() const;
  // Asks for the next frame to run (an animation that is not a frame task). The request ends with that frame.
  void requestFrame() { m_frameRequested = true; }
  // A wake source names an app time at which a frame must run (a toast that expires), or nothing.
  using WakeSource = std::function<std::optional<double>()>;
  HookId addWakeSource(WakeSource source);

  // ---- Screen mapping ----

  Vec2 referenceSize() const { return m_config.referenceSize; }
  Vec2 screenSize() const { return m_config.screenSize; }
  // Screen pixels per canvas unit.
  float scaleFactor() const { return m_scene.scaleFactor(); }
  // Changes the screen size (a resized window); layout follows on the next frame.
  void setScreenSize(Vec2 pixels);

  // ---- Hooks of other libraries, run in registration order in their step ----

  // busy (optional) tells whether the pump has work in flight, which keeps frames running while the app is idle.
  HookId addNetworkPump(Hook hook, std::function<bool()> busy = {});
  HookId addLayoutPass(Hook hook) { return addHook(m_layoutPasses, std::move(hook)); }
  HookId addDrawPass(Hook hook) { return addHook(m_drawPasses, std::move(hook)); }
  // Removes a hook; it is not called again, not even later in the current step.
  void removeHook(HookId id);

 private:
  struct Entry {
    HookId id;
    Hook hook;
    std::function<bool()> busy = {};
  };
  struct WakeEntry {
    HookId id;
    WakeSource source;
  };
  HookId addHook(std::vector<Entry>& list, Hook hook);
  void runHooks(const std::vector<Entry>& list, const char* what);
  bool hookAlive(HookId id) const;

  AppConfig m_config;
  Log m_log;
  ComponentRegistry m_registry;
  Clock m_clock;
  TaskScheduler m_tasks;
  Scene m_scene;
  Input m_input;
  PointerRouter m_router{m_scene};
  FramePhase m_phase = FramePhase::Idle;
  std::vector<Entry> m_networkPumps;
  std::vector<Entry> m_layoutPasses;
  std::vector<Entry> m_drawPasses;
  std::vector<WakeEntry> m_wakeSources;
  HookId m_nextHookId = 1;
  bool m_frameRequested = false;
  // The scene's change counter when the last frame began.
  std::uint64_t m_changesAtFrameStart = 0;
};

}  // namespace letrova
