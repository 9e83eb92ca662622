/*
 * Starts one child process per URL and keeps it in m_running until its exit status has been read.
 * open() runs check() before starting anything; pump() removes the finished children without
 * waiting, and waitForAll() blocks for the rest. Both pass a finished child to report(), which
 * stays silent on status 0.
 */
#include "platform/device/DesktopUrlOpener.h"

#include <algorithm>

#include "platform/device/DeviceError.h"
#include "platform/formats/SafePath.h"

namespace letrova {

DesktopUrlOpener::DesktopUrlOpener(DeviceLog log, std::string program, Failure onFailure)
    : m_log(orStandardError(std::move(log))), m_program(std::move(program)), m_onFailure(std::move(onFailure)) {}

void DesktopUrlOpener::open(const std::string& url) {
  check(url);
  try {
    m_running.push_back({url, ChildProcess::start({m_program, url}, ChildProcess::Output::Inherit)});
  } catch (const DeviceError& error) {
    // Told before the throw, so the user hears of it even when the caller catches the exception,
    // as DesktopShareService::share() does.
    if (m_onFailure) m_onFailure(url);
    throw DeviceError("URL " + quotedName(url) + " not opened: " + error.what());
  }
  m_log("open URL: " + quotedName(url));
}

void DesktopUrlOpener::report(const Running& finished) {
  if (finished.process->exitStatus() != 0) {
    m_log("open URL: " + m_program + " ended with status " + std::to_string(finished.process->exitStatus()) + " for " +
          quotedName(finished.url));
    if (m_onFailure) m_onFailure(finished.url);
  }
}

void DesktopUrlOpener::pump() {
  // The predicate reports as well as tests; it runs once per element, so a finished child is
  // reported once and then dropped.
  std::erase_if(m_running, [this](const Running& item) {
    if (!item.process->poll()) return false;
    report(item);
    return true;
  });
}

void DesktopUrlOpener::waitForAll() {
  for (const Running& item : m_running) {
    item.process->wait();
    report(item);
  }
  m_running.clear();
}

}  // namespace letrova
