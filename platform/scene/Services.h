#pragma once

// The platform services a scene's components reach (the HTTP client, the device services, the renderer...),
// one object per type, set by whoever assembles the app (the executable, the driver, a test fixture). The scene
// does not own them; they must outlive it.

#include <string>
#include <typeindex>
#include <unordered_map>

#include "platform/scene/SceneError.h"

namespace letrova {

class Services {
 public:
  // Makes service the one of type T (nullptr takes it away).
  template <class T>
  void set(T* service) {
    if (service == nullptr) {
      m_services.erase(std::type_index(typeid(T)));
    } else {
      m_services[std::type_index(typeid(T))] = service;
    }
  }
  // The service of type T, or nullptr when none was set.
  template <class T>
  T* find() const {
    auto it = m_services.find(std::type_index(typeid(T)));
    return it == m_services.end() ? nullptr : static_cast<T*>(it->second);
  }
  // The service of type T; throws SceneError naming the type when none was set.
  template <class T>
  T& require() const {
    if (T* service = find<T>()) return *service;
    throw SceneError(std::string("no service of type ") + typeid(T).name() + " was set for this scene");
  }

 private:
  std::unordered_map<std::type_index, void*> m_services;
};

}  // namespace letrova
