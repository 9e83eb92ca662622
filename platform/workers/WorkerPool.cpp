#include "platform/workers/WorkerPool.h"

#include <algorithm>
#include <chrono>

#include "platform/gfx/UsableCpus.h"
#include "platform/scene/App.h"

namespace letrova {

WorkerPool::WorkerPool(App& app, int threads) : m_app(app) {
  // The UI thread keeps a CPU of its own where there is more than one.
  m_threadCount = threads > 0 ? std::min(threads, kMaxThreads) : std::clamp(gfx::usableCpuCount() - 1, 1, kMaxThreads);
  m_hook = m_app.addNetworkPump([this] { pump(); }, [this] { return busy(); });
}

WorkerPool::~WorkerPool() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
    m_queue.clear();
    // No thread is started once the pool is stopping, so these are all of them.
    threads.swap(m_threads);
  }
  m_wake.notify_all();
  for (std::thread& thread : threads) thread.join();
  m_app.removeHook(m_hook);
}

void WorkerPool::enqueue(std::shared_ptr<detail::WorkerJobState> job) {
  bool wake = false;
  {
    std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(job));
    // One wake-up on its way is enough: the worker it wakes wakes the next while jobs are left, so a frame that
    // queues a screenful of jobs wakes one thread, not one per job (each wake-up is a system call).
    wake = m_idle > 0 && !m_wakePending;
    if (wake) m_wakePending = true;
    // The first job starts the first thread, which starts the others: starting a thread costs the frame that
    // queues the job about as much as drawing a row, so the UI thread starts one at most.
    if (m_threads.empty()) {
      m_threads.emplace_back([this] {
        startOtherThreads();
        workerLoop();
      });
    }
  }
  if (wake) m_wake.notify_one();
}

void WorkerPool::startOtherThreads() {
  std::lock_guard lock(m_mutex);
  while (!m_stopping && static_cast<int>(m_threads.size()) < m_threadCount) {
    m_threads.emplace_back([this] { workerLoop(); });
  }
}

void WorkerPool::cancel(const std::shared_ptr<detail::WorkerJobState>& job) {
  std::lock_guard lock(m_mutex);
  const auto queued = std::find(m_queue.begin(), m_queue.end(), job);
  if (queued == m_queue.end()) return;
  // Not started: it goes back at the next pump without running.
  m_queue.erase(queued);
  m_done.push_back(job);
}

void WorkerPool::workerLoop() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    ++m_idle;
    while (!m_stopping && m_queue.empty()) {
      m_wake.wait(lock);
      // Woken (or not, spuriously): either way the next job wakes a thread again, at worst one too many.
      m_wakePending = false;
    }
    --m_idle;
    if (m_stopping) return;
    std::shared_ptr<detail::WorkerJobState> job = std::move(m_queue.front());
    m_queue.pop_front();
    ++m_running;
    // Jobs left for the threads that wait: wake the next of them.
    const bool wakeNext = !m_queue.empty() && m_idle > 0 && !m_wakePending;
    if (wakeNext) m_wakePending = true;
    lock.unlock();
    if (wakeNext) m_wake.notify_one();
    job->work();
    // The work's captures (paths, buffers) go here, on the worker, not later on the UI thread.
    job->work = nullptr;
    lock.lock();
    --m_running;
    m_done.push_back(std::move(job));
  }
}

void WorkerPool::pump() {
  std::vector<std::shared_ptr<detail::WorkerJobState>> done;
  {
    std::lock_guard lock(m_mutex);
    done.swap(m_done);
  }
  for (const auto& job : done) job->completion.complete();
}

bool WorkerPool::busy() const {
  std::lock_guard lock(m_mutex);
  return !m_queue.empty() || m_running > 0 || !m_done.empty();
}

bool WorkerPool::settle(double timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  // The tasks that awaited the last jobs resume in the tasks step of the frame after the pump that completed them,
  // and may queue more a few frames later (the home catalog's rest waits for the end of the frame that shows its
  // rows, then a frame more): settled is more frames in a row with nothing busy than such a chain takes.
  constexpr int kSettledFrames = 6;
  for (int settled = 0; settled < kSettledFrames;) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    m_app.step(0.0);
    settled = busy() ? 0 : settled + 1;
    if (settled == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace letrova
