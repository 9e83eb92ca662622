/*
 * Answers a permission request with a grant before request() returns.
 */
#include "platform/device/DesktopPermissionService.h"

namespace letrova {

void DesktopPermissionService::request(Permission, Answer answer) {
  if (answer) answer(true);
}

}  // namespace letrova
