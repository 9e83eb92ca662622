#pragma once

// A frame task: a C++20 coroutine that runs on the UI thread and suspends on the awaitables of Awaitables.h.
//
//   Task LayerBuilder::build(std::string folder) {
//     loadFonts(folder);            // runs at once, when the task is started
//     co_await nextFrame();
//     co_await seconds(0.5);
//     placeLayers();
//   }
//   startTask(*this, build(folder), "build layers");   // or: this->startTask(...) / component.startTask(...)
//
// A Task does nothing until it is handed to the TaskScheduler (startTask); starting it runs its first step at once,
// up to its first suspension. A task started for a component (its owner) ends, its coroutine frame destroyed, when
// that component or its node is destroyed. An exception that leaves a task ends that task and is logged with its
// name; the app goes on. A Task is move-only; passing it by copy does not compile (move it: std::move(task)).
//
// Parameters of a task coroutine are copied into its frame, but references and `this` are not kept alive: take
// values, and reach scene objects through Ref/NodeRef when the task outlives a frame.

#include <coroutine>
#include <exception>
#include <type_traits>
#include <utility>

#include "platform/scene/Awaitables.h"
#include "platform/scene/Completion.h"
#include "platform/scene/TaskHandle.h"
#include "platform/scene/TaskState.h"

namespace letrova {

namespace detail {

// The awaiter of every wait that the scheduler polls.
struct WaitAwaiter {
  TaskRecord* record;
  Wake wake;
  bool ready;
  bool await_ready() const noexcept { return ready; }
  void await_suspend(std::coroutine_handle<>) noexcept { record->wake = std::move(wake); }
  void await_resume() const noexcept {}
};

}  // namespace detail

class Task {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Task(Task&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      if (m_handle) m_handle.destroy();
      m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  // A task that was never started is dropped without running.
  ~Task() {
    if (m_handle) m_handle.destroy();
  }

 private:
  friend class TaskScheduler;
  explicit Task(Handle handle) : m_handle(handle) {}
  Handle release() { return std::exchange(m_handle, {}); }

  Handle m_handle;
};

struct Task::promise_type {
  detail::TaskRecord* record = nullptr;

  Task get_return_object() { return Task(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { record->error = std::current_exception(); }

  detail::WaitAwaiter await_transform(NextFrame);
  detail::WaitAwaiter await_transform(EndOfFrame);
  detail::WaitAwaiter await_transform(Seconds wait);
  detail::WaitAwaiter await_transform(WaitUntil wait);
  detail::WaitAwaiter await_transform(const Completion& completion);
  detail::WaitAwaiter await_transform(const TaskHandle& handle);

  // Awaiting a Task starts it with this task's owner and waits for its end.
  struct ChildAwaiter {
    promise_type* parent;
    Task child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<>);
    void await_resume() const noexcept {}
  };
  ChildAwaiter await_transform(Task&& child) { return {this, std::move(child)}; }

  // Awaiting a CompletionSource waits for its completion and yields its result().
  template <CompletionSource S>
  auto await_transform(S& source) {
    struct Awaiter {
      detail::WaitAwaiter wait;
      S* source;
      bool await_ready() const noexcept { return wait.await_ready(); }
      void await_suspend(std::coroutine_handle<> h) noexcept { wait.await_suspend(h); }
      decltype(auto) await_resume() { return source->result(); }
    };
    return Awaiter{await_transform(Completion(source.completion())), &source};
  }
  template <CompletionSource S>
  requires(!std::is_reference_v<S>) auto await_transform(S&& source) {
    return await_transform(static_cast<S&>(source));
  }
};

}  // namespace letrova
