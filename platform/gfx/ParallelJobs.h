#pragma once

// Work spread over a few threads where the frame waits for the result anyway: saving a picture (combining the renders
// and compressing the PNG), and decoding the pictures that arrived in one network pump. Everything else in the app
// runs on the frame thread.

#include <cstddef>
#include <functional>

namespace letrova::gfx {

// The number of threads `asked` means: itself when positive (at most 8), else as many as this process may use
// (usableCpuCount(), at most 8).
int workerThreads(int asked);

// Runs job(0, worker) ... job(count - 1, worker), each once, on workerThreads(threads) threads at most (the calling
// thread is one of them); jobs are taken in order by whichever thread is free. `worker` (0 up to the thread count)
// names the thread that runs the job, so that each can keep scratch memory of its own. Returns when every job has
// ended and every helper thread is joined. The first exception a job throws is rethrown here, after the join; the
// jobs not yet started are then skipped.
void runParallelJobs(std::size_t count, int threads, const std::function<void(std::size_t job, int worker)>& job);

}  // namespace letrova::gfx
