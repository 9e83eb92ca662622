#pragma once

// Runs frame tasks (Task.h). Ownership: the scheduler owns every started task's coroutine frame until the task
// ends; start() returns a weak TaskHandle. Tasks resume in a stable order, the order in which they were started.
// The App calls pump() in the tasks step and pumpEndOfFrame() after drawing; see Awaitables.h for which wait
// resumes where.

#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Task.h"
#include "platform/scene/TaskHandle.h"

namespace letrova {

class Clock;
class Component;
class Log;

namespace detail {
struct SchedulerAccess;
}

class TaskScheduler {
 public:
  // clock and log must outlive the scheduler.
  TaskScheduler(const Clock& clock, Log& log);
  // Destroys the frames of the tasks still alive (they do not run again).
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  // Starts a task without an owner and runs its first step now. An empty name becomes "file.cpp:line" of the call.
  TaskHandle start(Task task, std::string name = {}, std::source_location where = std::source_location::current());
  // Starts a task owned by owner: it ends when owner or its node is destroyed.
  TaskHandle start(Component& owner, Task task, std::string name = {},
                   std::source_location where = std::source_location::current());

  // Ends every task owned by owner (the scene calls this when the component is destroyed).
  void cancelOwnedBy(const Component& owner);

  // The tasks step: resumes the tasks whose next frame, time, condition, completion or awaited task has come.
  void pump();
  // The end-of-frame step: resumes the tasks waiting for the end of the frame.
  void pumpEndOfFrame();

  // True when a task would resume in the next frame without the clock moving on: it waits for the next frame or
  // the end of a frame, polls a condition (every frame), or waits for a completion or a task that is done; or an
  // owned task lost its owner and ends in the next pump.
  bool wantsNextFrame() const;
  // The app time at which the first task waiting for seconds resumes, or nothing when none waits for time.
  std::optional<double> nextWakeTime() const;

  // How many tasks are alive (started and not ended).
  std::size_t activeCount() const;
  // The names of the tasks alive, in start order (for logs and the dump).
  std::vector<std::string> activeNames() const;

 private:
  friend struct detail::SchedulerAccess;
  friend class TaskHandle;
  using RecordPtr = std::shared_ptr<detail::TaskRecord>;

  TaskHandle startRecord(std::coroutine_handle<> handle, detail::PromiseBase& promise, std::string name,
                         std::source_location where, Component* owner);
  // Resumes one task and settles the outcome (end, failure, deferred cancel), then resumes its waiters.
  void resume(detail::TaskRecord& record);
  void finish(detail::TaskRecord& record);
  void cancel(detail::TaskRecord& record);
  void cancel(std::uint64_t id);
  bool due(const detail::TaskRecord& record, bool endOfFrame) const;
  void runDue(bool endOfFrame);
  void compact();
  std::string describe(const detail::TaskRecord& record) const;

  const Clock& m_clock;
  Log& m_log;
  std::vector<RecordPtr> m_tasks;
  std::uint64_t m_nextId = 1;
  long m_endOfFramePumps = 0;
};

// Starts a task owned by owner on its scene's scheduler (see TaskScheduler::start).
TaskHandle startTask(Component& owner, Task task, std::string name = {},
                     std::source_location where = std::source_location::current());

// Calls the operation by name (no arguments, or the given texts) on component after the given seconds of app time,
// unless the component is destroyed first. Throws SceneError at once when the component's type has no such
// operation; errors of the call itself are logged.
TaskHandle invokeLater(Component& component, std::string operationName, double delaySeconds,
                       std::vector<std::string> arguments = {});

}  // namespace letrova
