#include "platform/gfx/ParallelJobs.h"

#include <sched.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace letrova::gfx {

namespace {

constexpr int kMaxThreads = 8;

}  // namespace

int cpuQuotaFromCgroup(const std::string& cpuMax) {
  std::istringstream in(cpuMax);
  std::string quota;
  long long period = 0;
  if (!(in >> quota) || quota == "max" || quota == "-1") return 0;
  if (!(in >> period)) period = 100000;  // v1 gives the period in a file of its own; its default
  long long amount = 0;
  try {
    amount = std::stoll(quota);
  } catch (const std::exception&) {
    return 0;
  }
  if (amount <= 0 || period <= 0) return 0;
  return static_cast<int>((amount + period - 1) / period);
}

namespace {

std::string firstLineOf(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// The smallest quota on the way from the process's cgroup up to the root; 0 when there is none.
int cgroupQuota() {
  int smallest = 0;
  auto take = [&smallest](int quota) {
    if (quota > 0 && (smallest == 0 || quota < smallest)) smallest = quota;
  };
  std::ifstream groups("/proc/self/cgroup");
  for (std::string line; std::getline(groups, line);) {
    if (line.rfind("0::", 0) == 0) {
      std::filesystem::path group = line.substr(3);
      for (;;) {
        take(cpuQuotaFromCgroup(firstLineOf("/sys/fs/cgroup" + group.string() + "/cpu.max")));
        if (group == group.root_path() || group.empty()) break;
        group = group.parent_path();
      }
    }
  }
  const std::string v1 = firstLineOf("/sys/fs/cgroup/cpu/cpu.cfs_quota_us");
  const std::string v1Period = firstLineOf("/sys/fs/cgroup/cpu/cpu.cfs_period_us");
  if (!v1.empty()) take(cpuQuotaFromCgroup(v1 + " " + (v1Period.empty() ? "100000" : v1Period)));
  return smallest;
}

}  // namespace

int usableCpuCount() {
  int cpus = static_cast<int>(std::thread::hardware_concurrency());
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) cpus = CPU_COUNT(&set);
  const int quota = cgroupQuota();
  if (quota > 0) cpus = std::min(cpus, quota);
  return std::max(cpus, 1);
}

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
        const std::lock_guard lock(errorLock);
        if (!error) {
          error = std::current_exception();
        }
        failed = true;
      }
    }
  };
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
