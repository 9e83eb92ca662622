#pragma once

// What a frame task can wait for (`co_await` inside a function returning Task). Each names the frame step in
// which the task resumes; the steps are listed in App.h.
//
//   co_await nextFrame();          the tasks step of the next frame
//   co_await endOfFrame();         the end-of-frame step of this frame (after drawing, when screen reads are
//                                  valid); of the next frame when awaited in or after that step
//   co_await seconds(s);           the tasks step of the first later frame whose app time is s seconds past now
//   co_await waitUntil(pred);      at once if pred() holds, else the first later tasks step where it holds
//                                  (pred is polled once per frame)
//   co_await completion;           see Completion.h; also any CompletionSource
//   co_await handle;               a TaskHandle: right after that task ends (in the step where it ends)
//   co_await otherTask();          starts a Task with the same owner, runs its first step at once and resumes
//                                  right after it ends (without suspending when it ends in its first step)
//   T v = co_await valueTask();    the same for a TaskOf<T> (Task.h), yielding what it co_returned; an exception
//                                  that left it is rethrown here, and its cancellation throws TaskCancelled
//   co_await waitForAny({a, b});   std::optional<std::size_t>: the index of the first of the completions that is
//   co_await waitForAny({a}, seconds(s))  done (in list order), at once when one already is; with a time limit,
//                                  nothing once s seconds have passed without one
//   co_await timeout(source, s)    (Task.h) std::optional of a CompletionSource's result, nothing after s seconds

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "platform/scene/Completion.h"

namespace letrova {

struct NextFrame {};
struct EndOfFrame {};
struct Seconds {
  double seconds;
};
struct WaitUntil {
  std::function<bool()> predicate;
};

// The first of several completions, optionally within a time limit (the clock is the scheduler's app clock, which
// tests step).
struct WaitForAny {
  std::vector<Completion> completions;
  std::optional<double> limitSeconds;
};

inline NextFrame nextFrame() { return {}; }
inline EndOfFrame endOfFrame() { return {}; }
inline Seconds seconds(double s) { return {s}; }
inline WaitUntil waitUntil(std::function<bool()> predicate) { return {std::move(predicate)}; }
inline WaitForAny waitForAny(std::vector<Completion> completions) { return {std::move(completions), std::nullopt}; }
inline WaitForAny waitForAny(std::vector<Completion> completions, Seconds limit) {
  return {std::move(completions), limit.seconds};
}

}  // namespace letrova
