/*
 * Hands out job numbers from one shared atomic counter to the calling thread and its helpers, so a
 * thread stuck on a slow job does not hold up the others.
 */
#include "platform/gfx/ParallelJobs.h"

#include "platform/gfx/UsableCpus.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace letrova::gfx {

namespace {

constexpr int kMaxThreads = 8;

}  // namespace

int workerThreads(int asked) {
  if (asked > 0) {
    return std::min(asked, kMaxThreads);
  }
  return std::clamp(usableCpuCount(), 1, kMaxThreads);
}

void runParallelJobs(std::size_t count, int threads, const std::function<void(std::size_t job, int worker)>& job) {
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr error;
  std::mutex errorLock;
  auto work = [&](int worker) {
    for (std::size_t i = next++; i < count && !failed; i = next++) {
      try {
        job(i, worker);
      } catch (...) {
        // Several jobs may fail at once; the lock lets only the first exception be kept.
        const std::lock_guard lock(errorLock);
        if (!error) {
          error = std::current_exception();
        }
        failed = true;
      }
    }
  };
  // Three jobs on eight threads give min(8, 3) - 1 = 2 helpers; zero jobs give -1, and the loop
  // starts none.
  const int helpers = std::min(workerThreads(threads), static_cast<int>(std::min<std::size_t>(count, kMaxThreads))) - 1;
  std::vector<std::thread> started;
  for (int i = 1; i <= helpers; ++i) {
    started.emplace_back(work, i);
  }
  work(0);
  for (std::thread& thread : started) {
    thread.join();
  }
  if (error) {
    std::rethrow_exception(error);
  }
}

}  // namespace letrova::gfx
