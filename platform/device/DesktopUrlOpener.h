#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/ChildProcess.h"
#include "platform/device/DeviceLog.h"
#include "platform/device/UrlOpener.h"

namespace letrova {

// Hands URLs to xdg-open (or another opener with the same interface: the program, then the URL as its only
// argument) through posix_spawnp. The opener runs on its own; pump() reaps it and logs a failure status.
// A hand-off that fails (the program cannot start, or ends with a failure status) is also told to onFailure, so
// that the user hears of it (the app shows a toast).
class DesktopUrlOpener : public UrlOpener {
 public:
  using Failure = std::function<void(const std::string& url)>;

  explicit DesktopUrlOpener(DeviceLog log, std::string program = "xdg-open", Failure onFailure = {});

  void open(const std::string& url) override;
  void pump() override;

  // Waits for every opener started so far. For tests and shutdown, never on a frame.
  void waitForAll();
  std::size_t running() const { return m_running.size(); }

 private:
  struct Running {
    std::string url;
    std::unique_ptr<ChildProcess> process;
  };
  void report(const Running& finished);

  DeviceLog m_log;
  std::string m_program;
  Failure m_onFailure;
  std::vector<Running> m_running;
};

}  // namespace letrova
