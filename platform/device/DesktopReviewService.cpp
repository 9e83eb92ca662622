/*
 * Counts each rating prompt and logs a line in place of showing one.
 */
#include "platform/device/DesktopReviewService.h"

namespace letrova {

DesktopReviewService::DesktopReviewService(DeviceLog log) : m_log(orStandardError(std::move(log))) {}

void DesktopReviewService::showPrompt() {
  ++m_prompts;
  m_log("review: the rating prompt would show now");
}

}  // namespace letrova
