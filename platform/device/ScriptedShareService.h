#pragma once

#include <vector>

#include "platform/device/ShareService.h"

namespace letrova {

// Records every share request for tests and the driver.
class ScriptedShareService : public ShareService {
 public:
  void share(const ShareRequest& request) override { m_requests.push_back(request); }
  const std::vector<ShareRequest>& requests() const { return m_requests; }

 private:
  std::vector<ShareRequest> m_requests;
};

}  // namespace letrova
