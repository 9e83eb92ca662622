#pragma once

#include <chrono>
#include <string>

namespace letrova {

// The local time as file names carry it: "yyyy_MM_dd_HH_mm_ss_fff" (four-digit year, two-digit month, day, 24-hour
// hour, minute and second, three-digit milliseconds), for example "2024_03_05_14_07_09_123".
std::string localTimeStamp(std::chrono::system_clock::time_point when = std::chrono::system_clock::now());

}  // namespace letrova
