#include "platform/gfx/UsableCpus.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <optional>
#include <string_view>
#include <thread>

#include "platform/gfx/ParallelJobs.h"

namespace letrova::gfx {
namespace {

TEST(UsableCpusTest, QuotaTextsBecomeWholeCpusRoundedUp) {
  struct Case {
    std::string_view text;
    std::optional<int> cpus;
  };
  const Case cases[] = {
      {"200000 100000\n", 2}, {"150000 100000", 2}, {"50000 100000", 1}, {"max 100000\n", std::nullopt},
      {"", std::nullopt},     {"100000", std::nullopt}, {"-1 100000", std::nullopt}, {"1x 100000", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cpuCountFromCpuMax(c.text), c.cpus) << c.text;
  }
  EXPECT_EQ(cpuCountFromCfsQuota("300000\n", "100000\n"), 3);
  EXPECT_EQ(cpuCountFromCfsQuota("-1\n", "100000\n"), std::nullopt);
  EXPECT_EQ(cpuCountFromCfsQuota("abc", "100000"), std::nullopt);
}

// A thread pinned to fewer CPUs than the machine has (as a batch slot or `taskset` pins a process) sizes its pools
// from its own mask, not from the machine's count.
TEST(UsableCpusTest, ThePoolFollowsTheAffinityMask) {
  cpu_set_t all;
  CPU_ZERO(&all);
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  int first = -1;
  for (int cpu = 0; cpu < CPU_SETSIZE && first < 0; ++cpu) {
    if (CPU_ISSET(cpu, &all)) {
      first = cpu;
    }
  }
  ASSERT_GE(first, 0);
  int seen = 0;
  int threads = 0;
  std::thread pinned([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    if (sched_setaffinity(0, sizeof one, &one) == 0) {
      seen = usableCpuCount();
      threads = workerThreads(0);
    }
  });
  pinned.join();
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(threads, 1);
  EXPECT_GE(usableCpuCount(), 1);
  EXPECT_LE(usableCpuCount(), CPU_COUNT(&all));
}

}  // namespace
}  // namespace letrova::gfx
