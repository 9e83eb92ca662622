/*
 * Formats a time point as local-time text with zero-padded fields, largest unit first.
 */
#include "shell/TimeStamp.h"

#include <cstdio>
#include <ctime>

namespace letrova {

std::string localTimeStamp(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  // The part below one second: a count of 1709647629123 leaves 123.
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
  std::tm local{};
  ::localtime_r(&seconds, &local);
  char text[96];  // room for any int the format could meet
  // tm counts years from 1900 and months from 0, so 124 and 2 print as 2024 and 03.
  std::snprintf(text, sizeof text, "%04d_%02d_%02d_%02d_%02d_%02d_%03d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(millis < 0 ? millis + 1000 : millis));
  return text;
}

}  // namespace letrova
