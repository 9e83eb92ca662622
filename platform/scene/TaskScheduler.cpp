/*
 * Keeps a record for each started task and drives it from suspension to suspension. Starting a
 * task registers its record and runs the first step; after that the two pumps walk the records in
 * start order, ask due() about each wait and resume what is ready. After a step, resume() hands an
 * ended task to finish(), which logs an error and resumes its waiters at once, or carries out a
 * cancel requested meanwhile. Ended records stay in m_tasks, marked finished, until the pump's
 * closing compact(), so code that walks the list has to skip them.
 */
#include "platform/scene/TaskScheduler.h"

#include <algorithm>
#include <filesystem>

#include "platform/scene/Clock.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneError.h"

namespace letrova {

namespace {

// App time is a sum of frame lengths; this absorbs the rounding of adding 1/60 many times.
constexpr double kTimeTolerance = 1e-9;

// False for an empty list, so such a wait can end only by its deadline.
bool anyDone(const detail::Wake& w) {
  return std::any_of(w.any.begin(), w.any.end(), [](const auto& c) { return c->done; });
}

std::string defaultName(const std::source_location& where) {
  return std::filesystem::path(where.file_name()).filename().string() + ":" + std::to_string(where.line());
}

// The parameters are values because the frame outlives the call that made it. The component is
// looked up again after the wait, since it may be gone by then; an exception from the call ends
// the task and is logged by finish().
Task invokeAfter(Ref<Component> target, std::string operation, double delay, std::vector<std::string> arguments) {
  co_await seconds(delay);
  if (Component* c = target.get()) c->scene().registry().invokeText(*c, operation, arguments);
}

}  // namespace

const std::string& TaskHandle::name() const {
  // Static, so that the reference returned for an empty handle stays valid.
  static const std::string kNone;
  return m_state ? m_state->name : kNone;
}

void TaskHandle::cancel() {
  // The destructor of the scheduler clears this pointer, so a handle that outlives the scheduler
  // does nothing here.
  if (m_state && !m_state->done && m_state->scheduler) m_state->scheduler->cancel(m_state->id);
}

TaskScheduler::TaskScheduler(const Clock& clock, Log& log) : m_clock(clock), m_log(log) {}

TaskScheduler::~TaskScheduler() {
  // The list is emptied first: destroying a frame runs the destructors of its locals, and a
  // cancel() from one of them then finds no record to touch.
  const auto tasks = std::move(m_tasks);
  m_tasks.clear();
  for (const RecordPtr& r : tasks) {
    r->state->scheduler = nullptr;
    if (r->finished) continue;
    r->finished = true;
    r->state->done = true;
    r->state->cancelled = true;
    // The record gives up its handle before the frame is destroyed, so the frame cannot be
    // destroyed twice through it.
    std::exchange(r->handle, {}).destroy();
  }
}

TaskHandle TaskScheduler::start(Task task, std::string name, std::source_location where) {
  // From here the Task object no longer destroys the frame. A moved-from Task yields a null
  // handle, which must be rejected before promise() is called on it.
  const Task::Handle handle = task.release();
  if (!handle) throw SceneError("a moved-from Task cannot be started");
  return startRecord(handle, handle.promise(), std::move(name), where, nullptr);
}

TaskHandle TaskScheduler::start(Component& owner, Task task, std::string name, std::source_location where) {
  const Task::Handle handle = task.release();
  if (!handle) throw SceneError("a moved-from Task cannot be started");
  return startRecord(handle, handle.promise(), std::move(name), where, &owner);
}

TaskHandle TaskScheduler::startRecord(std::coroutine_handle<> handle, detail::PromiseBase& promise, std::string name,
                                      std::source_location where, Component* owner) {
  auto record = std::make_shared<detail::TaskRecord>();
  record->state = std::make_shared<detail::TaskState>();
  record->state->id = m_nextId++;
  record->state->name = name.empty() ? defaultName(where) : std::move(name);
  record->state->scheduler = this;
  record->handle = handle;
  record->scheduler = this;
  if (owner) {
    record->owner = owner;
    // Tells a task that never had an owner from one whose owner was destroyed; the Ref reads null
    // in both cases.
    record->owned = true;
  }
  // Must precede resume(): the first co_await in the task reads the record through its promise.
  promise.record = record.get();
  m_tasks.push_back(record);
  TaskHandle result(record->state);
  // The task may end in this step, so the returned handle can already be done.
  resume(*record);
  return result;
}

void TaskScheduler::resume(detail::TaskRecord& r) {
  // Cleared before the step, because the awaiter writes the next wait during it.
  r.wake = {};
  r.running = true;
  r.handle.resume();
  r.running = false;
  // Tested before cancelRequested: a task that is cancelled during its last step but still reaches
  // its end counts as done, not as cancelled.
  if (r.handle.done()) {
    finish(r);
  } else if (r.cancelRequested) {
    cancel(r);
  }
}

// Settles a task that reached its end, normally or by an exception. The state is marked done
// before the waiters resume, so they see the outcome.
void TaskScheduler::finish(detail::TaskRecord& r) {
  r.finished = true;
  r.state->done = true;
  std::exchange(r.handle, {}).destroy();
  // Set only by a plain Task; a TaskOf leaves its exception in the slot for the awaiting task, so
  // nothing is logged here.
  if (r.error) {
    r.state->failed = true;
    try {
      std::rethrow_exception(std::exchange(r.error, nullptr));
    } catch (const std::exception& e) {
      m_log.error(describe(r) + " failed: " + e.what());
    } catch (...) {
      m_log.error(describe(r) + " failed with an unknown exception");
    }
  }
  // Tasks awaiting this one go on right away, in the step where it ended.
  const auto snapshot = m_tasks;
  // A copy is walked because a resumed waiter may start tasks, and growing m_tasks would
  // invalidate the iterators.
  for (const RecordPtr& w : snapshot) {
    if (!w->finished && !w->running && w->wake.kind == detail::Wake::Kind::Task && w->wake.awaited == r.state) {
      resume(*w);
    }
  }
}

// Does not resume waiters, unlike finish(): a task awaiting this one sees done in the next pump().
// A child that this task was awaiting has a record of its own and is not cancelled with it.
void TaskScheduler::cancel(detail::TaskRecord& r) {
  if (r.finished) return;
  if (r.running) {
    // Its frame is on the stack: it ends when it next suspends.
    r.cancelRequested = true;
    return;
  }
  r.finished = true;
  r.state->done = true;
  r.state->cancelled = true;
  std::exchange(r.handle, {}).destroy();
}

void TaskScheduler::cancel(std::uint64_t id) {
  const auto snapshot = m_tasks;
  for (const RecordPtr& r : snapshot) {
    // Ids are not reused, so at most one record matches; a task already ended and compacted away
    // matches none.
    if (r->state->id == id) cancel(*r);
  }
}

void TaskScheduler::cancelOwnedBy(const Component& owner) {
  const auto snapshot = m_tasks;
  for (const RecordPtr& r : snapshot) {
    // A task whose owner already reads null does not match here; the next pump ends it.
    if (r->owned && r->owner.get() == &owner) cancel(*r);
  }
}

bool TaskScheduler::due(const detail::TaskRecord& r, bool endOfFrame) const {
  using Kind = detail::Wake::Kind;
  const detail::Wake& w = r.wake;
  if (w.kind == Kind::EndOfFrame) return endOfFrame && m_endOfFramePumps > w.endOfFramePump;
  // The other waits belong to the tasks step, so an end-of-frame pump leaves them alone.
  if (endOfFrame) return false;
  const bool laterFrame = m_clock.frame() > w.frame;
  switch (w.kind) {
    case Kind::NextFrame:
      return laterFrame;
    case Kind::Seconds:
      // With a wake time of 2.5, a clock at 2.4999999995 is close enough; without the tolerance
      // the task would wait one frame more.
      return laterFrame && m_clock.time() + kTimeTolerance >= w.time;
    case Kind::Until:
      return laterFrame && w.predicate();
    case Kind::Completion:
      // No later frame is needed here or for a task: a completion set earlier in the same step
      // resumes a waiter that comes after it in the list.
      return w.completion->done;
    case Kind::Task:
      return w.awaited->done;
    case Kind::Any:
      return anyDone(w) || (w.hasDeadline && laterFrame && m_clock.time() + kTimeTolerance >= w.time);
    default:
      return false;
  }
}

void TaskScheduler::pump() { runDue(false); }

void TaskScheduler::pumpEndOfFrame() {
  // Raised before the tasks run, so waits made earlier are due now and waits made during this pump
  // are left for the next one.
  ++m_endOfFramePumps;
  runDue(true);
}

void TaskScheduler::runDue(bool endOfFrame) {
  // A snapshot: tasks started during this step have run their first step and wait for a later one.
  const auto snapshot = m_tasks;
  for (const RecordPtr& r : snapshot) {
    if (r->finished || r->running) continue;
    // Checked before due(), so that a waitUntil condition is not called once the owner it may
    // refer to is gone.
    if (r->owned && !r->owner) {
      cancel(*r);
      continue;
    }
    bool isDue = false;
    // Guards only the waitUntil condition; what a task itself throws is caught by its promise.
    try {
      isDue = due(*r, endOfFrame);
    } catch (const std::exception& e) {
      m_log.error(describe(*r) + " failed: its waitUntil condition threw: " + e.what());
      // cancel() sets cancelled as well, so this task reports both failed() and cancelled().
      r->state->failed = true;
      cancel(*r);
      continue;
    }
    if (isDue) resume(*r);
  }
  compact();
}

void TaskScheduler::compact() {
  std::erase_if(m_tasks, [](const RecordPtr& r) { return r->finished; });
}

// Timed waits do not count here; nextWakeTime() reports them, so a caller that wants to idle needs
// both answers.
bool TaskScheduler::wantsNextFrame() const {
  using Kind = detail::Wake::Kind;
  for (const RecordPtr& r : m_tasks) {
    if (r->finished || r->running) continue;
    if (r->owned && !r->owner) return true;
    const detail::Wake& w = r->wake;
    switch (w.kind) {
      case Kind::NextFrame:
      case Kind::EndOfFrame:
      case Kind::Until:
        return true;
      case Kind::Completion:
        if (w.completion->done) return true;
        break;
      case Kind::Task:
        if (w.awaited->done) return true;
        break;
      case Kind::Any:
        if (anyDone(w)) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

// The earliest of the timed waits: with waits until 2.5 and 1.75 it gives 1.75. The time may
// already be reached, as after seconds(0), though the task still needs a later frame.
std::optional<double> TaskScheduler::nextWakeTime() const {
  std::optional<double> first;
  for (const RecordPtr& r : m_tasks) {
    if (r->finished || r->running) continue;
    const bool timed =
        r->wake.kind == detail::Wake::Kind::Seconds || (r->wake.kind == detail::Wake::Kind::Any && r->wake.hasDeadline);
    if (!timed) continue;
    if (!first || r->wake.time < *first) first = r->wake.time;
  }
  return first;
}

std::size_t TaskScheduler::activeCount() const {
  return static_cast<std::size_t>(
      std::count_if(m_tasks.begin(), m_tasks.end(), [](const RecordPtr& r) { return !r->finished; }));
}

std::vector<std::string> TaskScheduler::activeNames() const {
  std::vector<std::string> out;
  for (const RecordPtr& r : m_tasks) {
    if (!r->finished) out.push_back(r->state->name);
  }
  return out;
}

std::string TaskScheduler::describe(const detail::TaskRecord& r) const {
  std::string out = "task '" + r.state->name + "'";
  // The owner can be gone by the time an error is logged; the task's name then stands alone.
  if (const Component* owner = r.owner.get()) {
    out += " of " + owner->scene().registry().nameOf(*owner) + " on '" + owner->node().path() + "'";
  }
  return out;
}

TaskHandle startTask(Component& owner, Task task, std::string name, std::source_location where) {
  // The caller's location is passed on, so an unnamed task is named after the caller's line and
  // not this one.
  return owner.scene().tasks().start(owner, std::move(task), std::move(name), where);
}

TaskHandle invokeLater(Component& component, std::string operationName, double delaySeconds,
                       std::vector<std::string> arguments) {
  const ComponentRegistry& registry = component.scene().registry();
  const ComponentType* type = registry.typeOf(component);
  // Checked now, so a wrong name throws at the caller and not after the delay, where it would only
  // reach the log.
  if (!type || !type->operation(operationName)) {
    throw SceneError(registry.nameOf(component) + " on '" + component.node().path() + "': unknown operation '" +
                     operationName + "' for invokeLater");
  }
  // Built before operationName is moved into the task.
  std::string name = "invokeLater " + operationName;
  return component.scene().tasks().start(
      component, invokeAfter(Ref<Component>(component), std::move(operationName), delaySeconds, std::move(arguments)),
      std::move(name));
}

namespace detail {

void startOperationTask(Component& owner, Task task, const std::string& operationName) {
  // The returned handle is dropped, which does not stop the task.
  owner.scene().tasks().start(owner, std::move(task), operationName);
}

}  // namespace detail

}  // namespace letrova
