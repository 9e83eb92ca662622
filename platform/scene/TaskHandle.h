#pragma once

#include <memory>
#include <string>

#include "platform/scene/TaskState.h"

namespace letrova {

namespace detail {
class PromiseBase;
}

// A weak handle to a started frame task: it can be asked whether the task has ended, cancel it, or be awaited by
// another task (`co_await handle;` resumes once the task has ended, however it ended). Dropping the handle does not
// stop the task.
class TaskHandle {
 public:
  TaskHandle() = default;

  // True once the task has run to its end, failed with an exception, or was cancelled (also for an empty handle).
  bool done() const { return !m_state || m_state->done; }
  // True when the task ended with an exception.
  bool failed() const { return m_state && m_state->failed; }
  // True when the task was cancelled (by cancel() or because its owner was destroyed).
  bool cancelled() const { return m_state && m_state->cancelled; }
  // The debug name given at start.
  const std::string& name() const;
  // Ends the task now (its coroutine frame is destroyed; if it is running, as soon as it suspends).
  void cancel();

 private:
  friend class detail::PromiseBase;
  friend class TaskScheduler;
  explicit TaskHandle(std::shared_ptr<detail::TaskState> state) : m_state(std::move(state)) {}
  std::shared_ptr<detail::TaskState> m_state;
};

}  // namespace letrova
