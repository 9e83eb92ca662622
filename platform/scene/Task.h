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
// A TaskOf<T> is a task that gives a value: `co_return value;` in it, `T v = co_await valueTask();` in the task
// that awaits it (which starts it with its own owner). It runs only when awaited; an exception that leaves it goes
// to the awaiting task instead of the log.
//
// Parameters of a task coroutine are copied into its frame, but references and `this` are not kept alive: take
// values, and reach scene objects through Ref/NodeRef when the task outlives a frame.

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "platform/scene/Awaitables.h"
#include "platform/scene/Completion.h"
#include "platform/scene/TaskHandle.h"
#include "platform/scene/TaskState.h"

namespace letrova {

class Task;
template <class T>
class TaskOf;

// What awaiting a TaskOf<T> throws when that task was cancelled before it gave its value.
class TaskCancelled : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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

// The awaiter of waitForAny: yields the index of the first completion that is done, or nothing at the limit.
struct AnyAwaiter {
  WaitAwaiter wait;
  std::vector<Completion> completions;
  bool await_ready() const noexcept { return wait.await_ready(); }
  void await_suspend(std::coroutine_handle<> h) noexcept { wait.await_suspend(h); }
  std::optional<std::size_t> await_resume() const noexcept {
    for (std::size_t i = 0; i < completions.size(); ++i) {
      if (completions[i].isComplete()) return i;
    }
    return std::nullopt;
  }
};

// Where a TaskOf<T> leaves its value or its exception for the task that awaits it.
template <class T>
struct ValueSlot {
  std::optional<T> value;
  std::exception_ptr error;
};

// What every task promise shares: the scheduler's record and the awaitables of Awaitables.h.
class PromiseBase {
 public:
  TaskRecord* record = nullptr;

  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }

  WaitAwaiter await_transform(NextFrame);
  WaitAwaiter await_transform(EndOfFrame);
  WaitAwaiter await_transform(Seconds wait);
  WaitAwaiter await_transform(WaitUntil wait);
  WaitAwaiter await_transform(const Completion& completion);
  WaitAwaiter await_transform(const TaskHandle& handle);
  AnyAwaiter await_transform(WaitForAny wait);

  // Awaiting a Task starts it with this task's owner and waits for its end.
  struct ChildAwaiter {
    PromiseBase* parent;
    std::coroutine_handle<> child;
    PromiseBase* childPromise;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<>) { return parent->startChild(child, *childPromise); }
    void await_resume() const noexcept {}
  };
  ChildAwaiter await_transform(Task&& child);

  // Awaiting a TaskOf<T> does the same and yields its value.
  template <class T>
  auto await_transform(TaskOf<T>&& child) {
    struct Awaiter {
      ChildAwaiter start;
      std::shared_ptr<ValueSlot<T>> slot;
      bool await_ready() const noexcept { return false; }
      bool await_suspend(std::coroutine_handle<> h) { return start.await_suspend(h); }
      T await_resume() {
        if (slot->error) std::rethrow_exception(slot->error);
        if (!slot->value) throw TaskCancelled("an awaited task was cancelled before it gave its value");
        return std::move(*slot->value);
      }
    };
    auto handle = child.release();
    return Awaiter{{this, handle, &handle.promise()}, handle.promise().slot};
  }

  // Awaiting a CompletionSource waits for its completion and yields its result().
  template <CompletionSource S>
  auto await_transform(S& source) {
    struct Awaiter {
      WaitAwaiter wait;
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

 private:
  // Starts child with this task's owner; true when this task must suspend until it ends.
  bool startChild(std::coroutine_handle<> child, PromiseBase& childPromise);
};

}  // namespace detail

namespace detail {

// The coroutine frame a task object owns until the scheduler takes it: move-only, destroyed unless released.
template <class Promise>
class OwnedFrame {
 public:
  using Handle = std::coroutine_handle<Promise>;
  explicit OwnedFrame(Handle handle) : m_handle(handle) {}
  OwnedFrame(OwnedFrame&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
  OwnedFrame& operator=(OwnedFrame&& other) noexcept {
    if (this != &other) {
      if (m_handle) m_handle.destroy();
      m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
  }
  OwnedFrame(const OwnedFrame&) = delete;
  OwnedFrame& operator=(const OwnedFrame&) = delete;
  // A task that was never started is dropped without running.
  ~OwnedFrame() {
    if (m_handle) m_handle.destroy();
  }
  Handle release() { return std::exchange(m_handle, {}); }

 private:
  Handle m_handle;
};

}  // namespace detail

class Task {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

 private:
  friend class TaskScheduler;
  friend class detail::PromiseBase;
  explicit Task(Handle handle) : m_frame(handle) {}
  Handle release() { return m_frame.release(); }

  detail::OwnedFrame<promise_type> m_frame;
};

struct Task::promise_type : detail::PromiseBase {
  Task get_return_object() { return Task(Handle::from_promise(*this)); }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { record->error = std::current_exception(); }
};

template <class T>
class TaskOf {
 public:
  struct promise_type : detail::PromiseBase {
    std::shared_ptr<detail::ValueSlot<T>> slot = std::make_shared<detail::ValueSlot<T>>();
    TaskOf get_return_object() { return TaskOf(std::coroutine_handle<promise_type>::from_promise(*this)); }
    template <class V>
    void return_value(V&& value) {
      slot->value.emplace(std::forward<V>(value));
    }
    // The awaiting task gets the exception; the scheduler sees a task that ended.
    void unhandled_exception() noexcept { slot->error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

 private:
  friend class detail::PromiseBase;
  explicit TaskOf(Handle handle) : m_frame(handle) {}
  Handle release() { return m_frame.release(); }

  detail::OwnedFrame<promise_type> m_frame;
};

// The result of a CompletionSource, or nothing when it is not done within `limit` seconds of app time:
//   std::optional<R> r = co_await timeout(request, 10.0);
template <CompletionSource S>
auto timeout(S source, double limit) -> TaskOf<std::optional<std::decay_t<decltype(source.result())>>> {
  // Built before the co_await: an initializer list inside one does not compile with GCC 12.
  std::vector<Completion> completions(1, Completion(source.completion()));
  const std::optional<std::size_t> done = co_await waitForAny(std::move(completions), seconds(limit));
  if (!done) co_return std::nullopt;
  co_return source.result();
}

}  // namespace letrova
