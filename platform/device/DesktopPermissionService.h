#pragma once

#include "platform/device/PermissionService.h"

namespace letrova {

// The desktop has no runtime permissions: everything is granted at once.
class DesktopPermissionService : public PermissionService {
 public:
  void request(Permission permission, Answer answer) override;
  bool isGranted(Permission) const override { return true; }
};

}  // namespace letrova
