/*
 * Turns what a task co_awaits into a Wake, the description of the wait that the scheduler polls.
 * The Wake is filled while the task still runs; the awaiter moves it into the task's record only
 * on suspension, and a ready awaiter never stores it. The waits read record, which the scheduler
 * sets before a task's first step. An awaited Task is different: it is started as a task of its
 * own, and the parent waits for its state.
 */
#include "platform/scene/Task.h"

#include "platform/scene/Clock.h"
#include "platform/scene/Component.h"
#include "platform/scene/TaskScheduler.h"

namespace letrova {

namespace detail {

// The scheduler internals that the awaitables need.
struct SchedulerAccess {
  static const Clock& clock(const TaskScheduler& s) { return s.m_clock; }
  static long endOfFramePumps(const TaskScheduler& s) { return s.m_endOfFramePumps; }
  static TaskHandle startChild(TaskScheduler& s, std::coroutine_handle<> child, PromiseBase& promise, std::string name,
                               Component* owner) {
    return s.startRecord(child, promise, std::move(name), std::source_location::current(), owner);
  }
};

}  // namespace detail

namespace detail {

namespace {

// Stamps the current frame, because frame, time and condition waits are due only in a later one:
// seconds(0) awaited in frame 10 resumes in frame 11 at the earliest.
Wake waitOf(const TaskRecord& record, Wake::Kind kind) {
  Wake w;
  w.kind = kind;
  w.frame = SchedulerAccess::clock(*record.scheduler).frame();
  return w;
}

}  // namespace

WaitAwaiter PromiseBase::await_transform(NextFrame) { return {record, waitOf(*record, Wake::Kind::NextFrame), false}; }

WaitAwaiter PromiseBase::await_transform(EndOfFrame) {
  Wake w = waitOf(*record, Wake::Kind::EndOfFrame);
  // The count rises before a pump runs its tasks, so a wait made during pump 5 stores 5 and
  // resumes at pump 6.
  w.endOfFramePump = SchedulerAccess::endOfFramePumps(*record->scheduler);
  return {record, std::move(w), false};
}

WaitAwaiter PromiseBase::await_transform(Seconds wait) {
  Wake w = waitOf(*record, Wake::Kind::Seconds);
  w.time = SchedulerAccess::clock(*record->scheduler).time() + wait.seconds;
  return {record, std::move(w), false};
}

WaitAwaiter PromiseBase::await_transform(WaitUntil wait) {
  // Asked here, before the predicate is moved away; if it already holds, the task goes on without
  // suspending.
  const bool ready = wait.predicate();
  Wake w = waitOf(*record, Wake::Kind::Until);
  w.predicate = std::move(wait.predicate);
  return {record, std::move(w), ready};
}

WaitAwaiter PromiseBase::await_transform(const Completion& completion) {
  Wake w = waitOf(*record, Wake::Kind::Completion);
  w.completion = completion.m_state;
  return {record, std::move(w), completion.isComplete()};
}

WaitAwaiter PromiseBase::await_transform(const TaskHandle& handle) {
  Wake w = waitOf(*record, Wake::Kind::Task);
  w.awaited = handle.m_state;
  // An empty handle counts as done, so its null state is never polled.
  return {record, std::move(w), handle.done()};
}

PromiseBase::ChildAwaiter PromiseBase::await_transform(Task&& child) {
  Task::Handle handle = child.release();
  return {this, handle, &handle.promise()};
}

AnyAwaiter PromiseBase::await_transform(WaitForAny wait) {
  Wake w = waitOf(*record, Wake::Kind::Any);
  bool ready = false;
  for (const Completion& c : wait.completions) {
    w.any.push_back(c.m_state);
    ready = ready || c.isComplete();
  }
  if (wait.limitSeconds) {
    w.hasDeadline = true;
    w.time = SchedulerAccess::clock(*record->scheduler).time() + *wait.limitSeconds;
  }
  return {{record, std::move(w), ready}, std::move(wait.completions)};
}

// The child's first step runs inside this call, while this task still counts as running. If the
// child ends there, finish() passes over this task, and returning false lets it go on.
bool PromiseBase::startChild(std::coroutine_handle<> child, PromiseBase& childPromise) {
  TaskRecord& self = *record;
  Component* owner = self.owned ? self.owner.get() : nullptr;
  const TaskHandle handle =
      SchedulerAccess::startChild(*self.scheduler, child, childPromise, self.state->name + " > awaited", owner);
  if (handle.done()) return false;  // it ended in its first step: go on without suspending
  Wake w = waitOf(self, Wake::Kind::Task);
  w.awaited = handle.m_state;
  self.wake = std::move(w);
  return true;
}

}  // namespace detail
}  // namespace letrova
