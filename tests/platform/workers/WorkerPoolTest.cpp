// The worker pool: jobs run off the UI thread, their results and errors come back to frame tasks on the UI thread,
// cancelled jobs never run, and the pool ends with work still queued. Its threads make it one of the tests the
// thread sanitiser preset runs (tools/tsan.sh).
#include "platform/workers/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/scene/App.h"
#include "platform/scene/Task.h"
#include "platform/scene/TaskScheduler.h"
#include "tests/platform/workers/WorkerGate.h"

namespace letrova {
namespace {

using Gate = test::WorkerGate;

TEST(WorkerPoolTest, ResultsReachTheFrameTasksOnTheUiThreadOnlyThroughThePump) {
  for (int threads : {1, 3, 0}) {
    App app;
    WorkerPool pool(app, threads);
    EXPECT_GE(pool.threadCount(), 1);
    EXPECT_LE(pool.threadCount(), WorkerPool::kMaxThreads);
    const std::thread::id ui = std::this_thread::get_id();
    constexpr int kJobs = 40;
    std::vector<int> results(kJobs, -1);
    std::atomic<int> onUiThread{0};
    int resumedOffUiThread = 0;
    auto task = [&](int i) -> Task {
      WorkerJob<int> job = pool.run([i, ui, &onUiThread] {
        if (std::this_thread::get_id() == ui) ++onUiThread;
        return i * i;
      });
      const int value = co_await job;
      if (std::this_thread::get_id() != ui) ++resumedOffUiThread;
      results[static_cast<std::size_t>(i)] = value;
    };
    for (int i = 0; i < kJobs; ++i) app.tasks().start(task(i), "square " + std::to_string(i));
    // Nothing is handed back before a frame runs, however quick the workers are.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(results[0], -1);
    ASSERT_TRUE(pool.settle(30.0)) << threads << " threads";
    EXPECT_FALSE(pool.busy());
    for (int i = 0; i < kJobs; ++i) EXPECT_EQ(results[static_cast<std::size_t>(i)], i * i) << i;
    EXPECT_EQ(onUiThread, 0);
    EXPECT_EQ(resumedOffUiThread, 0);
    EXPECT_EQ(app.tasks().activeCount(), 0u);
  }
}

TEST(WorkerPoolTest, AJobsExceptionIsRethrownInTheAwaitingTask) {
  App app;
  WorkerPool pool(app, 2);
  std::string caught;
  auto task = [&]() -> Task {
    WorkerJob<int> job = pool.run([]() -> int { throw std::runtime_error("cannot decode a.png"); });
    try {
      co_await job;
    } catch (const std::runtime_error& error) {
      caught = error.what();
    }
  };
  app.tasks().start(task());
  ASSERT_TRUE(pool.settle(30.0));
  EXPECT_EQ(caught, "cannot decode a.png");
}

// Jobs queued in one frame reach every thread of the pool at once (the UI thread wakes one worker, and each worker
// that takes a job wakes the next while jobs are left): each of these jobs waits until all of them are running.
// Jobs queued later still find a worker, also after cancelled ones left the queue.
TEST(WorkerPoolTest, JobsQueuedTogetherRunOnEveryThreadAndLaterOnesStillFindOne) {
  App app;
  WorkerPool pool(app, 3);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    Gate gate;
    std::atomic<int> together{0};
    std::vector<WorkerJob<int>> jobs;
    for (int i = 0; i < pool.threadCount(); ++i) {
      jobs.push_back(pool.run([&] {
        gate.pass();
        return ++together;
      }));
    }
    ASSERT_TRUE(gate.waitFor(pool.threadCount(), std::chrono::seconds(30))) << "not every thread took a job";
    gate.release();
    ASSERT_TRUE(pool.settle(30.0));
    EXPECT_EQ(together, pool.threadCount());
  }
  std::atomic<int> ran{0};
  for (int round = 0; round < 200; ++round) {
    WorkerJob<int> first = pool.run([&] { return ++ran; });
    WorkerJob<int> second = pool.run([&] { return ++ran; });
    first.cancel();
    second.cancel();
    WorkerJob<int> later = pool.run([&] { return ++ran; });
    ASSERT_TRUE(pool.settle(30.0)) << "round " << round;
    EXPECT_GE(later.result(), 1) << "round " << round;
  }
}

// While the one worker is held, queued jobs can be cancelled: they never run, and their tasks still resume.
TEST(WorkerPoolTest, ACancelledJobNeverRunsAndItsWaiterStillResumes) {
  App app;
  WorkerPool pool(app, 1);
  Gate gate;
  std::atomic<int> ran{0};
  WorkerJob<int> held = pool.run([&] {
    gate.pass();
    return 1;
  });
  gate.waitFor(1);
  WorkerJob<int> cancelled = pool.run([&] { return ++ran; });
  bool threwCancelled = false;
  auto task = [&]() -> Task {
    try {
      co_await cancelled;
    } catch (const JobCancelled&) {
      threwCancelled = true;
    }
  };
  app.tasks().start(task());
  cancelled.cancel();
  gate.release();
  ASSERT_TRUE(pool.settle(30.0));
  EXPECT_TRUE(threwCancelled);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(held.result(), 1);
}

// The pool ends with a job running and others queued: the queued ones are dropped, the running one is waited for.
TEST(WorkerPoolTest, ThePoolEndsWithJobsStillQueued) {
  App app;
  std::atomic<int> ran{0};
  Gate gate;
  std::thread opener;
  {
    WorkerPool pool(app, 1);
    pool.run([&] {
      gate.pass();
      return ++ran;
    });
    for (int i = 0; i < 10; ++i) pool.run([&] { return ++ran; });
    gate.waitFor(1);
    opener = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      gate.release();
    });
  }
  opener.join();
  EXPECT_EQ(ran, 1);
  // The pool's pump left the app with it: frames neither call it nor keep coming for it.
  app.step();
  app.step();
  EXPECT_FALSE(app.needsFrame());
}

}  // namespace
}  // namespace letrova
