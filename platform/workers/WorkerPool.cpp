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
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
    m_queue.clear();
  }
  m_wake.notify_all();
  for (std::thread& thread : m_threads) thread.join();
  m_app.removeHook(m_hook);
}

void WorkerPool::enqueue(std::shared_ptr<detail::WorkerJobState> job) {
  {
    std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(job));
    // Threads start with the first job, and one more while jobs wait and the pool is not full.
    if (static_cast<int>(m_threads.size()) < m_threadCount &&
        static_cast<int>(m_queue.size()) + m_running > static_cast<int>(m_threads.size())) {
      m_threads.emplace_back([this] { workerLoop(); });
    }
  }
  m_wake.notify_one();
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
    m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
    if (m_stopping) return;
    std::shared_ptr<detail::WorkerJobState> job = std::move(m_queue.front());
    m_queue.pop_front();
    ++m_running;
    lock.unlock();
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
  // and may queue more (maybe a frame later): settled is a few frames in a row with nothing busy.
  constexpr int kSettledFrames = 3;
  for (int settled = 0; settled < kSettledFrames;) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    m_app.step(0.0);
    settled = busy() ? 0 : settled + 1;
    if (settled == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace letrova
