/*
 * Expresses a benchmark's CPU time as a number of full-frame memory copies. Construction stores
 * the thread's clock, and report() reads it again and divides. The divisor is measured at the
 * first call that needs it, then kept.
 */
#include "bench/BenchReference.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

namespace letrova {

namespace {

constexpr std::size_t kFrameBytes =
    static_cast<std::size_t>(BenchReference::kFrameWidth) * BenchReference::kFrameHeight * 4;

}  // namespace

double BenchReference::frameCopySeconds() {
  static const double seconds = [] {
    std::vector<std::uint8_t> from(kFrameBytes, 7);
    std::vector<std::uint8_t> to(from.size());
    double best = 1e9;
    for (int round = 0; round < 20; ++round) {
      const double start = threadSeconds();
      std::memcpy(to.data(), from.data(), from.size());
      // Without these two the compiler could drop a copy whose result is never read.
      benchmark::DoNotOptimize(to.data());
      benchmark::ClobberMemory();
      best = std::min(best, threadSeconds() - start);
    }
    return best;
  }();
  return seconds;
}

void BenchReference::report(benchmark::State& state) const {
  // Read before frameCopySeconds(), whose first call runs 20 copies on this thread that would
  // otherwise count as loop time.
  const double seconds = threadSeconds() - m_start;
  state.counters["copies"] =
      seconds / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)) / frameCopySeconds();
}

double BenchReference::threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BenchReference::runFrameCopy(benchmark::State& state) {
  std::vector<std::uint8_t> from(kFrameBytes, 7);
  std::vector<std::uint8_t> to(from.size());
  const BenchReference ratio;
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  ratio.report(state);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  // Needs at least one value; for 1, 2, 3, 4 the index is 2, giving 3.
  return values[values.size() / 2];
}

}  // namespace letrova
