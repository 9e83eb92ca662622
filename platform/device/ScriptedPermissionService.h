#pragma once

#include <map>
#include <vector>

#include "platform/device/PermissionService.h"

namespace letrova {

// Permissions whose answers a test sets in advance (granted unless told otherwise). As on a phone, a permission
// counts as granted only once it has been requested and the answer was yes. The requests are recorded in order.
class ScriptedPermissionService : public PermissionService {
 public:
  // The answer the next requests for permission get.
  void setAnswer(Permission permission, bool granted) { m_answers[permission] = granted; }

  void request(Permission permission, Answer answer) override;
  bool isGranted(Permission permission) const override;

  const std::vector<Permission>& requests() const { return m_requests; }

 private:
  std::map<Permission, bool> m_answers;
  std::map<Permission, bool> m_granted;
  std::vector<Permission> m_requests;
};

}  // namespace letrova
