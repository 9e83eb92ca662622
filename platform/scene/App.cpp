/*
 * Drives the scene one frame at a time and tells the host when another frame is worth running.
 * Each step takes input first, then scene updates, tasks, network, layout, drawing, end-of-frame
 * tasks and destruction, with the current phase recorded along the way. Other parts join through
 * hooks and wake sources, which share one id counter, so a single removal call serves them all.
 */
#include "platform/scene/App.h"

#include <algorithm>
#include <exception>

#include "platform/scene/KeyRouter.h"

namespace letrova {

namespace {

// The scale that fits the whole reference canvas on the screen.
float fitScale(Vec2 reference, Vec2 screen) {
  // An empty size gives scale 1, which also keeps the callers' division by the scale valid.
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  return std::min(screen.x / reference.x, screen.y / reference.y);
}

}  // namespace

App::App(AppConfig config)
    : m_config(config),
      m_tasks(m_clock, m_log),
      m_scene(m_registry, m_log, config.screenSize / fitScale(config.referenceSize, config.screenSize),
              fitScale(config.referenceSize, config.screenSize)) {
  m_scene.setTasks(&m_tasks);
  m_scene.setReferenceSize(config.referenceSize);
  // Components that follow the current touches (a pinch) read them from here.
  m_scene.services().set<Input>(&m_input);
}

App::~App() = default;

void App::setScreenSize(Vec2 pixels) {
  m_config.screenSize = pixels;
  const float scale = fitScale(m_config.referenceSize, pixels);
  // The canvas grows on the axis with room to spare: a 1000 x 500 reference on a 2000 x 1500
  // screen gets scale min(2, 3) = 2 and a canvas of 1000 x 750.
  m_scene.setCanvas(pixels / scale, scale);
}

void App::step(double dt) {
  // Cleared before any work, so a request made during this step still counts for the next frame.
  m_frameRequested = false;
  // Taken before input and updates run, so a change made anywhere in this step leaves the counter
  // different and needsFrame() asks for one more frame.
  m_changesAtFrameStart = m_scene.changeCounter();
  m_clock.advance(dt);
  m_phase = FramePhase::Input;
  for (const Input::Event& e : m_input.beginFrame()) {
    if (e.kind == Input::Event::Kind::Key) {
      routeKey(m_scene, e.key);
    } else {
      m_router.route(e);
    }
  }
  m_phase = FramePhase::BeforeFirst;
  m_scene.runBeforeFirstFrame();
  m_phase = FramePhase::Frame;
  m_scene.runFrame();
  m_phase = FramePhase::Tasks;
  m_tasks.pump();
  m_phase = FramePhase::Network;
  runHooks(m_networkPumps, "network pump");
  m_phase = FramePhase::Layout;
  runHooks(m_layoutPasses, "layout pass");
  m_phase = FramePhase::Draw;
  runHooks(m_drawPasses, "draw pass");
  m_phase = FramePhase::EndOfFrame;
  m_tasks.pumpEndOfFrame();
  m_phase = FramePhase::Destroy;
  m_scene.processDestroyed();
  m_phase = FramePhase::Idle;
}

// A due wake time, pending work, a changed scene or a busy network pump is each enough. A pump
// registered without a busy function never keeps frames coming by itself.
bool App::needsFrame() const {
  if (const std::optional<double> wake = nextWakeTime(); wake && *wake <= time()) return true;
  if (m_frameRequested || !m_input.idle() || m_scene.lifecyclePending() || m_tasks.wantsNextFrame()) return true;
  if (m_scene.changeCounter() != m_changesAtFrameStart) return true;
  return std::any_of(m_networkPumps.begin(), m_networkPumps.end(), [](const Entry& e) { return e.busy && e.busy(); });
}

// The earliest time among the tasks and the wake sources, on the same clock as time(), or nothing
// when none of them has one.
std::optional<double> App::nextWakeTime() const {
  std::optional<double> first = m_tasks.nextWakeTime();
  for (const WakeEntry& w : m_wakeSources) {
    const std::optional<double> at = w.source();
    if (at && (!first || *at < *first)) first = at;
  }
  return first;
}

App::HookId App::addWakeSource(WakeSource source) {
  const HookId id = m_nextHookId++;
  m_wakeSources.push_back({id, std::move(source)});
  return id;
}

App::HookId App::addNetworkPump(Hook hook, std::function<bool()> busy) {
  const HookId id = addHook(m_networkPumps, std::move(hook));
  // The entry addHook() has just appended is the last one, so back() is the pump being registered.
  m_networkPumps.back().busy = std::move(busy);
  return id;
}

App::HookId App::addHook(std::vector<Entry>& list, Hook hook) {
  const HookId id = m_nextHookId++;
  list.push_back({id, std::move(hook)});
  return id;
}

void App::removeHook(HookId id) {
  for (auto* list : {&m_networkPumps, &m_layoutPasses, &m_drawPasses}) {
    std::erase_if(*list, [id](const Entry& e) { return e.id == id; });
  }
  std::erase_if(m_wakeSources, [id](const WakeEntry& w) { return w.id == id; });
}

bool App::hookAlive(HookId id) const {
  for (const auto* list : {&m_networkPumps, &m_layoutPasses, &m_drawPasses}) {
    if (std::any_of(list->begin(), list->end(), [id](const Entry& e) { return e.id == id; })) return true;
  }
  return false;
}

void App::runHooks(const std::vector<Entry>& list, const char* what) {
  // A copy: a hook may add or remove hooks.
  const std::vector<Entry> snapshot = list;
  for (const Entry& e : snapshot) {
    // A hook removed by an earlier one in this pass is still in the copy and must not run, as what
    // it captured may be gone. A hook added during the pass waits for the next one.
    if (!hookAlive(e.id)) continue;
    // Each hook has its own try block, so one that throws is logged and the rest of the list still
    // runs.
    try {
      e.hook();
    } catch (const std::exception& ex) {
      m_log.error(std::string(what) + " failed: " + ex.what());
    } catch (...) {
      m_log.error(std::string(what) + " failed with an unknown exception");
    }
  }
}

}  // namespace letrova
