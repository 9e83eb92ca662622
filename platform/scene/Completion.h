#pragma once

// A one-shot signal that frame tasks can wait for: the building block for awaitables of other libraries.
//
// A producer (an HTTP request, a dialog) keeps a Completion and calls complete() when its work is done, from any
// frame step (the network pump, a callback). A task that does `co_await completion` resumes at the next task pump
// after that (the tasks step of the same frame when complete() came before it, else of the next frame); awaiting a
// completion that is already complete does not suspend.
//
// A library type becomes awaitable by itself by offering
//     Completion completion() const;   // done when the result is ready
//     R result();                      // what `co_await object` yields
// e.g. `HttpResponse r = co_await client.get(url);` where get() returns such a request object.

#include <concepts>
#include <memory>

#include "platform/scene/TaskState.h"

namespace letrova {

namespace detail {
class PromiseBase;
}

class Completion {
 public:
  // A new, not yet complete signal. Copies share it.
  Completion() : m_state(std::make_shared<detail::CompletionState>()) {}

  // Marks it complete; later calls do nothing.
  void complete() { m_state->done = true; }
  bool isComplete() const { return m_state->done; }

 private:
  friend class detail::PromiseBase;
  std::shared_ptr<detail::CompletionState> m_state;
};

// A type that a task can await through its Completion (see above).
template <class T>
concept CompletionSource = requires(T& t) {
  { t.completion() } -> std::convertible_to<Completion>;
  t.result();
};

}  // namespace letrova
