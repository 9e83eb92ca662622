/*
 * Supplies a log that can be called, since calling an empty std::function throws.
 */
#include "platform/device/DeviceLog.h"

#include <iostream>
#include <string>

namespace letrova {

DeviceLog standardErrorDeviceLog() {
  return [](std::string_view message) { std::cerr << "[device] " << message << '\n'; };
}

DeviceLog orStandardError(DeviceLog log) { return log ? log : standardErrorDeviceLog(); }

}  // namespace letrova
