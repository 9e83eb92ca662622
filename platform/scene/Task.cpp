/*
 * Turns awaited values into the Wake that the scheduler later polls. The awaiter carries the Wake
 * and moves it into the task's record only when the coroutine really suspends, so a wait that is
 * already met lets the task run straight on. Awaiting a Task instead starts it as a child and
 * holds the parent until the child has ended.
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
  static TaskHandle startChild(TaskScheduler& s, Task task, std::string name, Component* owner) {
    return s.startRecord(std::move(task), std::move(name), std::source_location::current(), owner);
  }
};

}  // namespace detail

namespace {

// The frame stamp keeps frame, time and condition waits from ending in the frame that began them:
// suspended in frame 10, they resume in frame 11 at the earliest.
detail::Wake waitOf(const detail::TaskRecord& record, detail::Wake::Kind kind) {
  detail::Wake w;
  w.kind = kind;
  w.frame = detail::SchedulerAccess::clock(*record.scheduler).frame();
  return w;
}

}  // namespace

detail::WaitAwaiter Task::promise_type::await_transform(NextFrame) {
  return {record, waitOf(*record, detail::Wake::Kind::NextFrame), false};
}

detail::WaitAwaiter Task::promise_type::await_transform(EndOfFrame) {
  detail::Wake w = waitOf(*record, detail::Wake::Kind::EndOfFrame);
  w.endOfFramePump = detail::SchedulerAccess::endOfFramePumps(*record->scheduler);
  return {record, std::move(w), false};
}

detail::WaitAwaiter Task::promise_type::await_transform(Seconds wait) {
  detail::Wake w = waitOf(*record, detail::Wake::Kind::Seconds);
  w.time = detail::SchedulerAccess::clock(*record->scheduler).time() + wait.seconds;
  return {record, std::move(w), false};
}

// The condition is tested once here, inside the awaiting task, so an exception from this first
// test reaches the task's own code.
detail::WaitAwaiter Task::promise_type::await_transform(WaitUntil wait) {
  const bool ready = wait.predicate();
  detail::Wake w = waitOf(*record, detail::Wake::Kind::Until);
  w.predicate = std::move(wait.predicate);
  return {record, std::move(w), ready};
}

detail::WaitAwaiter Task::promise_type::await_transform(const Completion& completion) {
  detail::Wake w = waitOf(*record, detail::Wake::Kind::Completion);
  w.completion = completion.m_state;
  return {record, std::move(w), completion.isComplete()};
}

// An empty handle counts as done, so its null state is never left for the scheduler to poll.
detail::WaitAwaiter Task::promise_type::await_transform(const TaskHandle& handle) {
  detail::Wake w = waitOf(*record, detail::Wake::Kind::Task);
  w.awaited = handle.m_state;
  return {record, std::move(w), handle.done()};
}

bool Task::promise_type::ChildAwaiter::await_suspend(std::coroutine_handle<>) {
  detail::TaskRecord& self = *parent->record;
  Component* owner = self.owned ? self.owner.get() : nullptr;
  const TaskHandle handle =
      detail::SchedulerAccess::startChild(*self.scheduler, std::move(child), self.state->name + " > awaited", owner);
  if (handle.done()) return false;  // it ended in its first step: go on without suspending
  detail::Wake w = waitOf(self, detail::Wake::Kind::Task);
  // The parent is still marked running here, so the wait goes straight into its record, and the
  // child's end finds it there.
  w.awaited = handle.m_state;
  self.wake = std::move(w);
  return true;
}

}  // namespace letrova
