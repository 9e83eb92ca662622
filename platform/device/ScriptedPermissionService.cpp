/*
 * Answers a request before it returns and stores the outcome ahead of the callback, so isGranted
 * is already up to date inside it.
 */
#include "platform/device/ScriptedPermissionService.h"

namespace letrova {

void ScriptedPermissionService::request(Permission permission, Answer answer) {
  m_requests.push_back(permission);
  const auto preset = m_answers.find(permission);
  // No preset means yes; only a preset of false refuses.
  const bool granted = preset == m_answers.end() || preset->second;
  m_granted[permission] = granted;
  if (answer) answer(granted);
}

bool ScriptedPermissionService::isGranted(Permission permission) const {
  const auto found = m_granted.find(permission);
  return found != m_granted.end() && found->second;
}

}  // namespace letrova
