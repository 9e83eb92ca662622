/*
 * Keeps a single toast, which the next show replaces, and compares its expiry with the clock
 * whenever it is asked for.
 */
#include "platform/device/ToastService.h"

#include "platform/formats/SafePath.h"

namespace letrova {

ToastService::ToastService(Clock clock, DeviceLog log)
    : m_clock(std::move(clock)), m_log(orStandardError(std::move(log))) {}

void ToastService::show(const std::string& message) {
  m_text = message;
  m_expiry = m_clock() + kDurationSeconds;
  m_any = true;
  m_history.push_back(message);
  m_log("toast: " + quotedName(message));
}

std::optional<std::string> ToastService::current() const {
  // The end is exclusive: a toast shown at 10.0 is still there at 11.9 and gone at 12.0.
  if (!m_any || m_clock() >= m_expiry) return std::nullopt;
  return m_text;
}

std::optional<double> ToastService::expiry() const {
  if (!current()) return std::nullopt;
  return m_expiry;
}

}  // namespace letrova
