#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/DeviceLog.h"

namespace letrova {

// Short toasts: a message shown over the screen for kDurationSeconds and written to the log. The service keeps the
// current text and its expiry on the clock it is given (the app clock, so a headless script controls time); the
// renderer asks current() each frame and draws what it gets.
class ToastService {
 public:
  using Clock = std::function<double()>;  // seconds

  static constexpr double kDurationSeconds = 2.0;

  ToastService(Clock clock, DeviceLog log);

  // Shows message from now on, replacing a toast still on screen.
  void show(const std::string& message);

  // The text on screen now, or none once the toast has expired.
  std::optional<std::string> current() const;
  // When the toast on screen goes (on the clock given), or none while there is none: an idle app wakes then.
  std::optional<double> expiry() const;

  // Every message shown so far, oldest first.
  const std::vector<std::string>& history() const { return m_history; }

 private:
  Clock m_clock;
  DeviceLog m_log;
  std::string m_text;
  double m_expiry = 0.0;
  bool m_any = false;
  std::vector<std::string> m_history;
};

}  // namespace letrova
