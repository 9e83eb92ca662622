#pragma once

// A gate a test opens: a worker job that passes it holds its thread until then, so that a test can keep jobs
// queued or running for as long as it needs, without sleeping.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace letrova::test {

struct WorkerGate {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  int waiting = 0;
  // Blocks the calling job until the gate is open.
  void pass() {
    std::unique_lock lock(mutex);
    ++waiting;
    changed.notify_all();
    changed.wait(lock, [this] { return open; });
  }
  // Blocks until n jobs have come to the gate.
  void waitFor(int n) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return waiting >= n; });
  }
  // As waitFor, but false when n have not come within the time (a deadlock shows as a failure, not a hang).
  bool waitFor(int n, std::chrono::seconds limit) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, limit, [&] { return waiting >= n; });
  }
  void release() {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
};

}  // namespace letrova::test
