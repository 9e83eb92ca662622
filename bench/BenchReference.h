#pragma once

// The reference every benchmark sets its time against: one memory copy of a full 1080 x 1920 RGBA frame, measured in
// the same run, since absolute times vary between machines. Both are timed in CPU time of the benchmark's thread, so
// that other work on a busy machine (waiting for a core) does not count against either.

#include <benchmark/benchmark.h>

#include <vector>

namespace letrova {

// Times a benchmark's loop and reports it as "copies": make one just before the loop, call report() after it.
// The loop and the copy are timed with the same clock, the thread's CPU time.
class BenchReference {
 public:
  static constexpr int kFrameWidth = 1080;
  static constexpr int kFrameHeight = 1920;

  BenchReference() : m_start(threadSeconds()) {}

  // Sets the counter "copies": the loop's time per iteration divided by frameCopySeconds().
  void report(benchmark::State& state) const;

  // Seconds for one copy of a frame's bytes, the best of a few rounds; measured once per run.
  static double frameCopySeconds();
  // The reference itself as a benchmark body: one full-frame copy per iteration (reports about one copy).
  static void runFrameCopy(benchmark::State& state);
  // CPU seconds this thread has used.
  static double threadSeconds();

 private:
  double m_start;
};

// The middle of values (the upper one of the two middles for an even count): a figure over repeated runs that the
// machine's other work, which makes single runs vary, moves least.
double median(std::vector<double> values);

}  // namespace letrova
