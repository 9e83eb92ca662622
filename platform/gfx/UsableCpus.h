#pragma once

// How many processors this process may really use: the CPUs its affinity mask allows, lowered by a cgroup CPU quota
// (a container or a batch slot often has 2 CPUs' worth of quota on a machine that reports 15). Worker pools size
// themselves from this, never from the machine's count.

#include <optional>
#include <string_view>

namespace letrova::gfx {

// The processors this process may use: at least 1. Reads the affinity mask and the cgroup quota each call.
int usableCpuCount();

// A cgroup v2 `cpu.max` text ("QUOTA PERIOD" or "max PERIOD") as a count of whole CPUs, rounded up; nothing when
// there is no quota or the text is not of that form.
std::optional<int> cpuCountFromCpuMax(std::string_view text);

// A cgroup v1 quota and period (`cpu.cfs_quota_us`, `cpu.cfs_period_us`) as whole CPUs, rounded up; nothing when the
// quota is -1 (none) or either text is not a number.
std::optional<int> cpuCountFromCfsQuota(std::string_view quota, std::string_view period);

}  // namespace letrova::gfx
