#pragma once

// Internal bookkeeping of frame tasks, shared by Task, TaskHandle, Completion and TaskScheduler.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Ref.h"

namespace letrova {

class Component;
class TaskScheduler;

namespace detail {

struct CompletionState {
  bool done = false;
};

// What a TaskHandle sees of a task; outlives the task.
struct TaskState {
  std::uint64_t id = 0;
  std::string name;
  bool done = false;
  bool failed = false;
  bool cancelled = false;
  TaskScheduler* scheduler = nullptr;
};

// What a suspended task waits for.
struct Wake {
  enum class Kind { Running, NextFrame, EndOfFrame, Seconds, Until, Completion, Task, Any };
  Kind kind = Kind::Running;
  long frame = 0;            // the frame in which the task suspended
  long endOfFramePump = 0;   // EndOfFrame: resumes at an end-of-frame pump numbered above this
  double time = 0.0;         // Seconds, and Any with a deadline: resumes once the clock reaches this
  bool hasDeadline = false;  // Any: time is a deadline
  std::function<bool()> predicate;
  std::shared_ptr<CompletionState> completion;
  std::shared_ptr<TaskState> awaited;
  std::vector<std::shared_ptr<CompletionState>> any;  // Any: resumes once one of them is done
};

struct TaskRecord {
  std::shared_ptr<TaskState> state;
  std::coroutine_handle<> handle;
  std::exception_ptr error;
  TaskScheduler* scheduler = nullptr;
  Ref<Component> owner;
  bool owned = false;
  Wake wake;
  bool running = false;
  bool cancelRequested = false;
  bool finished = false;
};

}  // namespace detail
}  // namespace letrova
