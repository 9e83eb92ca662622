/*
 * Exercises coroutine tasks on an app that the tests advance by hand, one frame per step call.
 * Small coroutines wait on frames, seconds, completions, other tasks or value tasks, and write
 * "name@frame" entries through a probe; the tests then compare the journal with the exact frames
 * expected. Entries stamped 0 come from code that ran before the first step, because starting a
 * task runs it up to its first suspension. Within a frame the expected stamps rely on a fixed
 * order: tasks step, network pump, draw passes, end of frame.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/scene/App.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/Task.h"
#include "platform/scene/TaskScheduler.h"

namespace letrova {
namespace {

using Journal = std::vector<std::string>;

// Notes "name@frame" in the journal at each step of a task.
struct Probe {
  App* app;
  Journal* journal;
  void note(const std::string& what) const { journal->push_back(what + "@" + std::to_string(app->frameCount())); }
};

// Sets a flag when its task's frame is destroyed, however the task ends.
struct Sentinel {
  // The flag has to outlive the coroutine frame, as the destructor writes through this pointer.
  // The tests keep it as a local and see the task ended before they return.
  bool* destroyed;
  ~Sentinel() { *destroyed = true; }
};

// The probe and name are taken by value because a coroutine keeps its parameters in its frame.
// References to the caller's temporaries would dangle after the first suspension.
Task steps(Probe p, std::string name) {
  p.note(name + " start");
  co_await nextFrame();
  p.note(name + " next");
  co_await nextFrame();
  p.note(name + " end");
}

Task waitSeconds(Probe p, double s) {
  p.note("wait");
  co_await seconds(s);
  p.note("done");
}

Task waitEndOfFrame(Probe p) {
  co_await endOfFrame();
  p.note("eof1");
  co_await endOfFrame();
  p.note("eof2");
}

Task forever(Probe p, bool* destroyed) {
  // Lives in the coroutine frame, so it is destroyed when the frame is, even though the loop has
  // no exit.
  Sentinel s{destroyed};
  while (true) {
    co_await nextFrame();
    p.note("tick");
  }
}

Task cancelItself(Probe p, const TaskHandle* self, bool* destroyed) {
  Sentinel s{destroyed};
  // This wait must come before self is read: the first step runs inside start, before the returned
  // handle has been assigned to the variable self points to.
  co_await nextFrame();
  p.note("cancelling");
  // A copied handle refers to the same task, so cancelling the copy cancels this one. Execution
  // continues past the call up to the next co_await.
  TaskHandle(*self).cancel();
  p.note("until suspension");
  co_await nextFrame();
  p.note("never");
}

Task failing(Probe p) {
  p.note("fail start");
  co_await nextFrame();
  throw std::runtime_error("out of paper");
}

Task waitFor(Probe p, TaskHandle other) {
  co_await other;
  p.note("other ended");
}

Task quick(Probe p) {
  p.note("quick");
  co_return;
}

Task parentOfQuick(Probe p) {
  co_await quick(p);
  p.note("after quick");
  co_await steps(p, "child");
  p.note("after child");
}

Task waitCompletion(Probe p, Completion c) {
  co_await c;
  p.note("completed");
}

Task waitCondition(Probe p, const int* counter) {
  // Captures the pointer, so every poll reads the current number; the int must outlive the wait.
  co_await waitUntil([counter] { return *counter >= 3; });
  p.note("condition");
}

// A library-style awaitable: a request object with a completion and a result.
struct FakeRequest {
  Completion done;
  int value = 0;
  // Returns a copy that shares its state with done: completing done later wakes a task that awaits
  // the copy.
  Completion completion() const { return done; }
  int result() const { return value; }
};

Task readRequest(Probe p, FakeRequest* request) {
  const int got = co_await *request;
  p.note("got " + std::to_string(got));
}

// A value task: its value after frames frames, or an exception when value is negative.
TaskOf<int> valueAfter(int value, int frames) {
  // With frames at 0 the loop body is skipped and the task ends in its first step, without
  // suspending its caller.
  for (int i = 0; i < frames; ++i) co_await nextFrame();
  if (value < 0) throw std::runtime_error("no value below zero");
  co_return value;
}

Task sumOfValues(Probe p) {
  const int quick = co_await valueAfter(2, 0);
  p.note("quick " + std::to_string(quick));
  const int slow = co_await valueAfter(40, 2);
  p.note("sum " + std::to_string(quick + slow));
  try {
    // The exception thrown inside the value task comes out of this co_await, so the try block has
    // to enclose the await itself.
    co_await valueAfter(-1, 1);
  } catch (const std::runtime_error& error) {
    p.note(std::string("caught ") + error.what());
  }
}

Task firstOf(Probe p, std::vector<Completion> completions, std::optional<double> limit) {
  // Without a limit the wait can end only through a completion. One arm of the conditional runs,
  // so the vector is moved once.
  WaitForAny wait = limit ? waitForAny(std::move(completions), seconds(*limit)) : waitForAny(std::move(completions));
  // Holds the position of the completion in the vector passed in, or nothing when the time limit
  // came first.
  const std::optional<std::size_t> which = co_await std::move(wait);
  p.note(which ? "index " + std::to_string(*which) : std::string("time out"));
}

Task timedRequest(Probe p, FakeRequest* request, double limit) {
  const std::optional<int> got = co_await timeout(*request, limit);
  p.note(got ? "got " + std::to_string(*got) : std::string("gave up"));
}

class Worker : public Component {
 public:
  // Set by makeWorker before an operation runs, since both operations write straight through it.
  Journal* journal = nullptr;
  void hello(std::string who) { journal->push_back("hello " + who); }
  // Uses this after its suspension, so the task must not outlast the component. Starting it as a
  // task owned by the component ensures that.
  Task slowHello() {
    co_await seconds(0.5);
    journal->push_back("slow hello");
  }
  static void bind(ClassBuilder<Worker>& b) {
    b.operation("hello", &Worker::hello, {"who"});
    b.operation("slowHello", &Worker::slowHello);
  }
};

class TaskTest : public ::testing::Test {
 protected:
  TaskTest() {
    app.registry().registerComponent<Worker>("Worker");
    // Keeps error messages alone, so a test can count them without other log levels getting in the
    // way.
    app.log().setSink([this](LogLevel level, std::string_view m) {
      if (level == LogLevel::Error) errors.emplace_back(m);
    });
  }
  Worker& makeWorker(const std::string& name) {
    auto& w = app.root().createChild(name).addComponent<Worker>();
    w.journal = &journal;
    return w;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app.step();
  }

  Journal journal;  // outlives the app, whose end may still run tasks' destructors
  // Declared before app, and so destroyed after it, because the log sink writes here.
  std::vector<std::string> errors;
  App app;
  Probe probe{&app, &journal};
};

TEST_F(TaskTest, FirstStepRunsAtOnceThenOneStepPerFrame) {
  app.tasks().start(steps(probe, "t"));
  EXPECT_EQ(journal, (Journal{"t start@0"})) << "before any frame";
  frames(3);
  EXPECT_EQ(journal, (Journal{"t start@0", "t next@1", "t end@2"}));
  EXPECT_EQ(app.tasks().activeCount(), 0u);
}

TEST_F(TaskTest, TasksResumeInStartOrder) {
  for (const char* name : {"a", "b", "c"}) app.tasks().start(steps(probe, name), name);
  EXPECT_EQ(app.tasks().activeNames(), (std::vector<std::string>{"a", "b", "c"}));
  frames(1);
  EXPECT_EQ(journal, (Journal{"a start@0", "b start@0", "c start@0", "a next@1", "b next@1", "c next@1"}));
}

// At 60 frames a second, 0.5 seconds is 30 frames: nothing after 29, done at the 30th. The second
// wait starts at frame 40 (30 + 10) and ends at 41.
TEST_F(TaskTest, SecondsOnTheSteppedClock) {
  app.tasks().start(waitSeconds(probe, 0.5));
  frames(29);
  EXPECT_EQ(journal, (Journal{"wait@0"}));
  frames(1);
  EXPECT_EQ(journal, (Journal{"wait@0", "done@30"})) << "half a second at 60 frames a second";
  journal.clear();
  frames(10);
  app.tasks().start(waitSeconds(probe, 0));
  frames(1);
  EXPECT_EQ(journal, (Journal{"wait@40", "done@41"})) << "zero seconds still waits for a later frame";
}

TEST_F(TaskTest, EndOfFrameComesAfterTheDrawHook) {
  app.addDrawPass([this] { probe.note("draw"); });
  app.tasks().start(waitEndOfFrame(probe));
  frames(2);
  EXPECT_EQ(journal, (Journal{"draw@1", "eof1@1", "draw@2", "eof2@2"}))
      << "awaited at the end of a frame, the end of the next frame";
}

TEST_F(TaskTest, AwaitingAnotherTask) {
  const TaskHandle child = app.tasks().start(steps(probe, "child"));
  app.tasks().start(waitFor(probe, child));
  frames(3);
  EXPECT_EQ(journal, (Journal{"child start@0", "child next@1", "child end@2", "other ended@2"}))
      << "the waiter resumes in the step where the other task ends";
  EXPECT_TRUE(child.done());

  journal.clear();
  // Started at frame 3, the parent passes quick without suspending and runs the child's first step
  // at once. The child's two frame waits end at frames 4 and 5, and the parent goes on in that
  // same step.
  app.tasks().start(parentOfQuick(probe));
  EXPECT_EQ(journal, (Journal{"quick@3", "after quick@3", "child start@3"}))
      << "a task that ends in its first step does not suspend its caller";
  frames(2);
  EXPECT_EQ(journal.back(), "after child@5");
}

TEST_F(TaskTest, DestroyingTheOwnerEndsItsTasks) {
  Worker& w = makeWorker("owner");
  bool destroyed = false;
  const TaskHandle handle = w.startTask(forever(probe, &destroyed), "forever");
  frames(2);
  // Called between frames 2 and 3, this takes effect at the end of frame 3, which is why the task
  // still ticks in frame 3.
  destroy(w.node());
  // Starts as true so that the check below fails if the draw pass does not run in frame 3.
  bool destroyedBeforeDrawing = true;
  app.addDrawPass([&] {
    if (app.frameCount() == 3) destroyedBeforeDrawing = destroyed;
  });
  frames(1);
  EXPECT_FALSE(destroyedBeforeDrawing) << "the task lives until the end of the frame";
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(handle.done());
  EXPECT_TRUE(handle.cancelled());
  frames(2);
  EXPECT_EQ(journal, (Journal{"tick@1", "tick@2", "tick@3"}));
  EXPECT_EQ(app.tasks().activeCount(), 0u);
}

TEST_F(TaskTest, CancelFromOutsideAndFromInside) {
  bool destroyed = false;
  TaskHandle handle = app.tasks().start(forever(probe, &destroyed));
  frames(1);
  handle.cancel();
  EXPECT_TRUE(destroyed) << "a suspended task ends at once";
  EXPECT_TRUE(handle.cancelled());
  frames(1);
  EXPECT_EQ(journal, (Journal{"tick@1"}));

  journal.clear();
  destroyed = false;
  // Declared before the start call because the task keeps its address and reads it one frame
  // later, when the assignment is complete.
  TaskHandle self;
  self = app.tasks().start(cancelItself(probe, &self, &destroyed));
  frames(3);
  EXPECT_EQ(journal, (Journal{"cancelling@3", "until suspension@3"})) << "a running task ends at its next suspension";
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(app.tasks().activeCount(), 0u);
}

TEST_F(TaskTest, AnExceptionEndsOnlyItsTaskAndIsLogged) {
  Worker& w = makeWorker("printer");
  const TaskHandle bad = w.startTask(failing(probe), "print job");
  app.tasks().start(steps(probe, "other"));
  frames(2);
  EXPECT_TRUE(bad.failed());
  ASSERT_EQ(errors.size(), 1u);
  // The message joins the task's name, the type and node of its owner, and the exception's text.
  EXPECT_EQ(errors[0], "task 'print job' of Worker on 'printer' failed: out of paper");
  EXPECT_EQ(journal, (Journal{"fail start@0", "other start@0", "other next@1", "other end@2"}));
}

TEST_F(TaskTest, CompletionResumesAtTheNextTaskStep) {
  Completion fromNetwork;
  Completion early;
  app.tasks().start(waitCompletion(probe, fromNetwork), "network");
  app.tasks().start(waitCompletion(probe, early), "early");
  app.addNetworkPump([&] {
    // The network step follows the tasks step, so a completion made in frame 2 is noticed in frame
    // 3. The early one, completed between frames 1 and 2, resumes first although its task started
    // second.
    if (app.frameCount() == 2) fromNetwork.complete();
  });
  frames(1);
  early.complete();  // between frames: picked up by the next tasks step
  frames(1);
  EXPECT_EQ(journal, (Journal{"completed@2"}));
  frames(1);
  EXPECT_EQ(journal, (Journal{"completed@2", "completed@3"})) << "completed in frame 2's network step";

  journal.clear();
  app.tasks().start(waitCompletion(probe, early));
  EXPECT_EQ(journal, (Journal{"completed@3"})) << "an already complete completion does not suspend";

  journal.clear();
  FakeRequest request;
  request.value = 42;
  app.tasks().start(readRequest(probe, &request));
  frames(1);
  EXPECT_TRUE(journal.empty());
  request.done.complete();
  frames(1);
  EXPECT_EQ(journal, (Journal{"got 42@5"}));
}

TEST_F(TaskTest, AValueTaskGivesItsValueOrItsExceptionToTheTaskThatAwaitsIt) {
  // Traced by frame: 2 arrives at frame 0, 40 needs two frames and gives the sum 42 at frame 2,
  // and the negative value throws one frame later, at 3.
  app.tasks().start(sumOfValues(probe), "sum");
  EXPECT_EQ(journal, (Journal{"quick 2@0"})) << "a value task that ends in its first step does not suspend";
  frames(4);
  EXPECT_EQ(journal, (Journal{"quick 2@0", "sum 42@2", "caught no value below zero@3"}));
  EXPECT_TRUE(errors.empty()) << "the awaiting task took the exception: nothing is logged";
  EXPECT_EQ(app.tasks().activeCount(), 0u);
}

TEST_F(TaskTest, WaitForAnyResumesOnTheFirstCompletionOrAtItsTimeLimit) {
  struct Case {
    const char* what;
    int completeAtFrame;  // which of the two completes in frame 2's network step: 0, 1, or -1 for neither
    std::optional<double> limit;
    Journal expected;
  };
  const Case cases[] = {
      {"the second completes", 1, std::nullopt, {"index 1@3"}},
      {"the first completes before the limit", 0, 0.5, {"index 0@3"}},
      {"neither completes: the limit of half a second", -1, 0.5, {"time out@30"}},
  };
  for (const Case& c : cases) {
    // A fresh app per case starts the frame count and clock at 0, so the expected stamps do not
    // depend on the case before.
    App local;
    Journal seen;
    Probe p{&local, &seen};
    std::vector<Completion> both{Completion(), Completion()};
    local.addNetworkPump([&] {
      if (local.frameCount() == 2 && c.completeAtFrame >= 0)
        both[static_cast<std::size_t>(c.completeAtFrame)].complete();
    });
    local.tasks().start(firstOf(p, both, c.limit));
    // Forty frames run past the half-second limit at frame 30, so a limit that still fired after a
    // completion would add a second entry.
    for (int i = 0; i < 40; ++i) local.step();
    EXPECT_EQ(seen, c.expected) << c.what;
    EXPECT_EQ(local.tasks().activeCount(), 0u) << c.what;
  }

  Completion done;
  done.complete();
  app.tasks().start(firstOf(probe, std::vector<Completion>{Completion(), done}, 1.0));
  EXPECT_EQ(journal, (Journal{"index 1@0"})) << "one already done: no suspension";
  // No wake time is left behind by the one-second limit of the wait that ended at once.
  EXPECT_EQ(app.tasks().nextWakeTime(), std::nullopt);
  app.tasks().start(firstOf(probe, std::vector<Completion>{Completion()}, 2.0));
  EXPECT_EQ(app.tasks().nextWakeTime(), 2.0) << "an idle window wakes for the time limit";
}

TEST_F(TaskTest, TimeoutGivesTheResultInTimeOrNothing) {
  FakeRequest fast;
  fast.value = 7;
  FakeRequest never;
  app.tasks().start(timedRequest(probe, &fast, 1.0));
  app.tasks().start(timedRequest(probe, &never, 1.0));
  frames(10);
  fast.done.complete();
  // Brings the total to 70 frames. The fast request, completed after frame 10, is read at 11; the
  // other gives up at frame 60, one second in.
  frames(60);
  EXPECT_EQ(journal, (Journal{"got 7@11", "gave up@60"}));
}

TEST_F(TaskTest, WaitUntilIsPolledEachFrame) {
  int counter = 0;
  app.addNetworkPump([&] { ++counter; });
  app.tasks().start(waitCondition(probe, &counter));
  frames(3);
  EXPECT_TRUE(journal.empty()) << "counter reaches 3 in frame 3's network step, after its tasks step";
  frames(1);
  EXPECT_EQ(journal, (Journal{"condition@4"}));
  journal.clear();
  app.tasks().start(waitCondition(probe, &counter));
  EXPECT_EQ(journal, (Journal{"condition@4"})) << "true at once: no suspension";
}

TEST_F(TaskTest, InvokeLaterCallsAnOperationByNameAfterSeconds) {
  Worker& w = makeWorker("w");
  // Five seconds are 300 frames: silent after 299, called in the next one.
  invokeLater(w, "hello", 5, {"later"});
  frames(299);
  EXPECT_TRUE(journal.empty());
  frames(1);
  EXPECT_EQ(journal, (Journal{"hello later"}));
  // An unknown operation name throws at this call, not when the delay has passed.
  EXPECT_THROW(invokeLater(w, "nope", 1), SceneError);

  Worker& gone = makeWorker("gone");
  invokeLater(gone, "hello", 0.1, {"never"});
  destroy(gone.node());
  // The 0.1 second delay is 6 frames, so 20 frames would show the call if it outlived its
  // component.
  frames(20);
  EXPECT_EQ(journal, (Journal{"hello later"}));
}

TEST_F(TaskTest, AnOperationReturningATaskStartsItOwnedByTheComponent) {
  Worker& w = makeWorker("w");
  // The registry starts the returned task itself and names it after the operation.
  app.registry().invokeText(w, "slowHello", {});
  EXPECT_EQ(app.tasks().activeNames(), (std::vector<std::string>{"slowHello"}));
  frames(30);
  EXPECT_EQ(journal, (Journal{"slow hello"}));
  app.registry().invokeText(w, "slowHello", {});
  destroy(w.node());
  // Started at frame 30, the second task would be due at 60; running to frame 70 shows that it is
  // gone.
  frames(40);
  EXPECT_EQ(journal, (Journal{"slow hello"})) << "it ended with its component before its time came";
  EXPECT_EQ(app.tasks().activeCount(), 0u);
}

}  // namespace
}  // namespace letrova
