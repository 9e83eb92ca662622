#pragma once

// A few threads for long work that touches no node: decoding and scaling pictures, reading and writing files. The
// UI thread queues a job with run(); a worker runs it; its result comes back on the UI thread in the frame's network
// step (the pool registers its pump with the App), where the job's Completion completes, so a frame task awaits it:
//
//   WorkerJob<gfx::TexturePtr> job = pool.run([path] { return makeThumbnail(path); });
//   gfx::TexturePtr picture = co_await job;   // resumes on the UI thread; rethrows the job's exception
//
// A job gets only values (it must not touch nodes, components or anything else of the scene); the UI thread owns the
// scene. The pool is one of the scene's services (set by whoever assembles the app). It starts its threads with the
// first job, so an app that never queues one starts none; the UI thread starts the first, which starts the others.
// While jobs are queued, running or waiting to be handed back, the pool's pump is busy and frames keep coming to
// collect them.

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/Completion.h"
#include "platform/scene/Task.h"

namespace letrova {

class App;

namespace detail {

// One queued job as the pool sees it. `work` runs on a worker; `completion` completes on the UI thread.
struct WorkerJobState {
  std::function<void()> work;
  Completion completion;
};

// A job's result, written by the worker before it hands the job back under the pool's mutex, read by the UI thread
// after the pump completed the job (which took that mutex): the hand-back orders the two.
template <class R>
struct WorkerResult {
  std::optional<R> value;
  std::exception_ptr error;
};

}  // namespace detail

class WorkerPool;

// The UI thread's handle on one job: a CompletionSource (co_await it in a frame task).
template <class R>
class WorkerJob {
 public:
  WorkerJob() = default;

  // Complete once the job ran (or was cancelled) and the pump handed it back.
  Completion completion() const { return m_state ? m_state->completion : Completion(); }
  // The job's value; rethrows what the job threw. Only after completion(), on the UI thread. A cancelled job that
  // never ran throws JobCancelled.
  R result();
  // A job not started yet is skipped (its completion still completes); a running one finishes, unseen.
  void cancel();
  bool valid() const { return m_state != nullptr; }

 private:
  friend class WorkerPool;
  WorkerPool* m_pool = nullptr;
  std::shared_ptr<detail::WorkerJobState> m_state;
  std::shared_ptr<detail::WorkerResult<R>> m_result;
};

// What result() of a job that was cancelled before it ran throws.
struct JobCancelled : std::exception {
  const char* what() const noexcept override { return "the job was cancelled before it ran"; }
};

class WorkerPool {
 public:
  // threads <= 0: as many as the CPUs this process may use less one for the UI thread, between 1 and kMaxThreads.
  // The pump is registered on app, which must outlive the pool.
  explicit WorkerPool(App& app, int threads = 0);
  // Skips the jobs not started, waits for the running ones and joins the threads. Jobs not handed back never
  // complete.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  static constexpr int kMaxThreads = 4;
  // The threads the pool runs (or will start with its first job).
  int threadCount() const { return m_threadCount; }

  // Queues work (a callable taking nothing, returning a value) for a worker; UI thread only.
  template <class F>
  auto run(F work) -> WorkerJob<std::invoke_result_t<F>>;

  // Hands the finished jobs back: completes their Completions. The App's network step calls it; UI thread only.
  void pump();
  // Jobs queued, running, or finished and not yet handed back.
  bool busy() const;
  // Runs frames of app (without moving its clock) until nothing is busy, also after the tasks that awaited the last
  // jobs ran (they may queue more): for tests and benchmarks. Returns false when jobs are still busy after
  // timeoutSeconds of real time.
  bool settle(double timeoutSeconds);

 private:
  template <class R>
  friend class WorkerJob;

  void enqueue(std::shared_ptr<detail::WorkerJobState> job);
  void cancel(const std::shared_ptr<detail::WorkerJobState>& job);
  void workerLoop();
  // Run by the first thread: starts the rest of the pool's threads.
  void startOtherThreads();

  App& m_app;
  int m_hook = 0;
  int m_threadCount = 1;
  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::shared_ptr<detail::WorkerJobState>> m_queue;
  std::vector<std::shared_ptr<detail::WorkerJobState>> m_done;
  int m_running = 0;
  int m_idle = 0;             // workers waiting for a job
  bool m_wakePending = false;  // a waiting worker was woken and has not taken a job yet
  bool m_stopping = false;
  std::vector<std::thread> m_threads;
};

template <class F>
auto WorkerPool::run(F work) -> WorkerJob<std::invoke_result_t<F>> {
  using R = std::invoke_result_t<F>;
  WorkerJob<R> job;
  job.m_pool = this;
  job.m_state = std::make_shared<detail::WorkerJobState>();
  job.m_result = std::make_shared<detail::WorkerResult<R>>();
  job.m_state->work = [result = job.m_result, work = std::move(work)]() mutable {
    try {
      result->value.emplace(work());
    } catch (...) {
      result->error = std::current_exception();
    }
  };
  enqueue(job.m_state);
  return job;
}

// work() on pool, awaited by the frame task that awaits this one; at once, in that task's first step, when pool is
// nullptr (a scene assembled without workers):
//
//   Listing listing = co_await onWorkers(scene().services().find<WorkerPool>(), [album] { return list(album); });
//
// Pass work as a named variable (std::move(work)): GCC 12 destroys a capturing lambda made inside the co_await
// expression twice.
template <class F>
TaskOf<std::invoke_result_t<F>> onWorkers(WorkerPool* pool, F work) {
  if (!pool) co_return work();
  WorkerJob<std::invoke_result_t<F>> job = pool->run(std::move(work));
  co_return co_await job;
}

template <class R>
R WorkerJob<R>::result() {
  if (!m_result) throw JobCancelled();
  if (m_result->error) std::rethrow_exception(m_result->error);
  if (!m_result->value) throw JobCancelled();
  return std::move(*m_result->value);
}

template <class R>
void WorkerJob<R>::cancel() {
  if (m_pool && m_state) m_pool->cancel(m_state);
}

}  // namespace letrova
