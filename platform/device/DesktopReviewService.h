#pragma once

#include "platform/device/DeviceLog.h"
#include "platform/device/ReviewService.h"

namespace letrova {

// The desktop has no store to rate in: the prompt is allowed (so no store link is opened) and recorded in the log.
class DesktopReviewService : public ReviewService {
 public:
  explicit DesktopReviewService(DeviceLog log);
  bool mayShowPrompt() override { return true; }
  void showPrompt() override;
  int promptsShown() const { return m_prompts; }

 private:
  DeviceLog m_log;
  int m_prompts = 0;
};

}  // namespace letrova
