#pragma once

#include <functional>

namespace letrova {

enum class Permission { WriteStorage, ReadStorage };

// Runtime permissions. The app asks for writing, then for reading, when it starts; the gallery stores nothing
// without the write permission.
class PermissionService {
 public:
  using Answer = std::function<void(bool granted)>;

  virtual ~PermissionService() = default;

  // Asks for permission; answer runs once with the result (may run before request returns).
  virtual void request(Permission permission, Answer answer) = 0;

  // Whether permission has been granted.
  virtual bool isGranted(Permission permission) const = 0;
};

}  // namespace letrova
