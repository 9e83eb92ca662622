#pragma once

// The reference every benchmark sets its time against: one memory copy of a full 1080 x 1920 RGBA frame, measured in
// the same run, since absolute times vary between machines.

#include <benchmark/benchmark.h>

#include <chrono>

namespace letrova {

// Times a benchmark's loop and reports it as "copies": make one just before the loop, call report() after it.
// The loop and the copy are timed with the same clock.
class BenchReference {
 public:
  static constexpr int kFrameWidth = 1080;
  static constexpr int kFrameHeight = 1920;

  BenchReference() : m_start(std::chrono::steady_clock::now()) {}

  // Sets the counter "copies": the loop's time per iteration divided by frameCopySeconds().
  void report(benchmark::State& state) const;

  // Seconds for one copy of a frame's bytes, the best of a few rounds; measured once per run.
  static double frameCopySeconds();
  // The reference itself as a benchmark body: one full-frame copy per iteration (reports about one copy).
  static void runFrameCopy(benchmark::State& state);

 private:
  std::chrono::steady_clock::time_point m_start;
};

}  // namespace letrova
