#pragma once

#include <functional>
#include <string_view>

namespace letrova {

// Where the device services write what they did (toasts, shares, dialogs that could not be shown). The app hands in
// its own log; the default writes "[device] message" lines to standard error. Never given secrets.
using DeviceLog = std::function<void(std::string_view message)>;

// A log writing to standard error.
DeviceLog standardErrorDeviceLog();

// log itself, or the standard error log when log is empty.
DeviceLog orStandardError(DeviceLog log);

}  // namespace letrova
