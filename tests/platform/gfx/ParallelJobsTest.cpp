/*
 * Runs batches of jobs through runParallelJobs and checks what a caller relies on: every job runs
 * exactly once, two jobs never hold one worker index at the same time, and an exception leaves no
 * job running. workerThreads supplies the bound for the worker indices, and its own limits are
 * checked last.
 */
#include "platform/gfx/ParallelJobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace letrova::gfx {
namespace {

TEST(ParallelJobsTest, RunsEveryJobOnceOnAWorkerOfItsOwn) {
  for (int threads : {1, 3, 0}) {
    std::vector<std::atomic<int>> runs(100);
    // One slot per worker index; workerThreads turns the request of 0 into a real count of at
    // least 1.
    std::vector<std::atomic<int>> busy(static_cast<std::size_t>(workerThreads(threads)));
    std::atomic<bool> shared{false};
    runParallelJobs(runs.size(), threads, [&](std::size_t job, int worker) {
      ASSERT_GE(worker, 0);
      ASSERT_LT(static_cast<std::size_t>(worker), busy.size());
      if (busy[static_cast<std::size_t>(worker)]++ != 0) {
        shared = true;  // two jobs at once on one worker: its scratch memory would be shared
      }
      ++runs[job];
      --busy[static_cast<std::size_t>(worker)];
    });
    for (std::size_t job = 0; job < runs.size(); ++job) {
      EXPECT_EQ(runs[job], 1) << "job " << job << ", " << threads << " threads";
    }
    EXPECT_FALSE(shared) << threads << " threads";
  }
}

TEST(ParallelJobsTest, AJobsExceptionReachesTheCallerAfterTheJoin) {
  std::atomic<int> running{0};
  EXPECT_THROW(runParallelJobs(50, 4,
                               [&](std::size_t job, int) {
                                 ++running;
                                 // The throwing job lowers the counter itself, or running would
                                 // end at 1 even after a proper join.
                                 if (job == 3) {
                                   --running;
                                   throw std::runtime_error("strip 3");
                                 }
                                 --running;
                               }),
               std::runtime_error);
  EXPECT_EQ(running, 0) << "no job still runs once the call has returned";
}

TEST(ParallelJobsTest, ThreadCountsAreCapped) {
  EXPECT_EQ(workerThreads(1), 1);
  EXPECT_EQ(workerThreads(3), 3);
  EXPECT_EQ(workerThreads(64), 8);
  // For 0 a range is checked, not one value.
  EXPECT_GE(workerThreads(0), 1);
  EXPECT_LE(workerThreads(0), 8);
}

}  // namespace
}  // namespace letrova::gfx
