/*
 * Works out a worker count by taking the CPUs in the affinity mask and lowering them to the
 * smallest cgroup quota found. The quota search reads this process's cgroup paths, climbs each one
 * to its root and hands the file texts to the two cpuCountFrom functions, which parse them and
 * round up. A file that cannot be opened or a text that does not parse sets no limit, so the CPU
 * count then stands as it is.
 */
#include "platform/gfx/UsableCpus.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace letrova::gfx {

namespace {

std::optional<long long> wholeNumber(std::string_view text) {
  // Kernel files end in a newline, which from_chars would leave unread and the check below would
  // reject. A minus sign is accepted, so "-1" parses here and is turned away later by
  // roundedUpCpus.
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
    text.remove_suffix(1);
  }
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

std::optional<int> roundedUpCpus(long long quota, long long period) {
  if (quota <= 0 || period <= 0) {
    return std::nullopt;
  }
  // A quota of 150000 over a period of 100000 gives 249999 / 100000 = 2, so part of a CPU counts
  // as a whole one.
  return static_cast<int>(std::clamp<long long>((quota + period - 1) / period, 1, 1 << 16));
}

std::optional<std::string> fileText(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lowest quota on the way from this process's cgroup up to the root: a parent's quota bounds its children.
std::optional<int> cgroupQuotaCpus() {
  std::optional<int> lowest;
  auto lower = [&](std::optional<int> cpus) {
    if (cpus && (!lowest || *cpus < *lowest)) {
      lowest = cpus;
    }
  };
  std::ifstream membership("/proc/self/cgroup");
  std::string line;
  while (std::getline(membership, line)) {
    // "0::/path" is the unified (v2) hierarchy; "N:cpu,cpuacct:/path" a v1 controller.
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) {
      continue;
    }
    const std::string controllers = line.substr(first + 1, second - first - 1);
    std::string path = line.substr(second + 1);
    const bool unified = controllers.empty();
    // The added commas make only a whole name match: "cpu,cpuacct" does, "cpuset" does not.
    const bool v1Cpu = (',' + controllers + ',').find(",cpu,") != std::string::npos;
    if (!unified && !v1Cpu) {
      continue;
    }
    // For /a/b this tries /a/b, /a and /, and leaves once the root has been tried.
    for (;;) {
      if (unified) {
        if (auto text = fileText("/sys/fs/cgroup" + path + "/cpu.max")) {
          lower(cpuCountFromCpuMax(*text));
        }
      } else {
        const std::string base = "/sys/fs/cgroup/" + controllers + path;
        auto quota = fileText(base + "/cpu.cfs_quota_us");
        auto period = fileText(base + "/cpu.cfs_period_us");
        if (quota && period) {
          lower(cpuCountFromCfsQuota(*quota, *period));
        }
      }
      if (path.empty() || path == "/") {
        break;
      }
      const std::size_t slash = path.rfind('/');
      path = slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
    }
  }
  return lowest;
}

}  // namespace

std::optional<int> cpuCountFromCpuMax(std::string_view text) {
  const std::size_t space = text.find(' ');
  if (space == std::string_view::npos) {
    return std::nullopt;
  }
  const auto quota = wholeNumber(text.substr(0, space));
  const auto period = wholeNumber(text.substr(space + 1));
  if (!quota || !period) {
    return std::nullopt;  // "max" has no quota
  }
  return roundedUpCpus(*quota, *period);
}

std::optional<int> cpuCountFromCfsQuota(std::string_view quota, std::string_view period) {
  const auto q = wholeNumber(quota);
  const auto p = wholeNumber(period);
  if (!q || !p) {
    return std::nullopt;
  }
  return roundedUpCpus(*q, *p);
}

int usableCpuCount() {
  int cpus = 0;
  cpu_set_t mask;
  CPU_ZERO(&mask);
  if (sched_getaffinity(0, sizeof mask, &mask) == 0) {
    cpus = CPU_COUNT(&mask);
  }
  // Also reached when the affinity call fails. hardware_concurrency may itself return 0, which the
  // last line raises to 1.
  if (cpus <= 0) {
    cpus = static_cast<int>(std::thread::hardware_concurrency());
  }
  if (const auto quota = cgroupQuotaCpus()) {
    cpus = std::min(cpus, *quota);
  }
  return std::max(cpus, 1);
}

}  // namespace letrova::gfx
