#pragma once

// Objects shared beyond the scene tree, one per type, made on first use and owned by the store. A scene holds one
// for the state its components share (its context: which controller is the shared one, the data root, the drag
// flags, the running package downloads...), a registry one for the hooks its folders wire at registration. Nothing
// of it is process-wide, so two assemblies in one process never see each other's; a store is used from the thread
// of its scene only.

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "platform/scene/Ref.h"

namespace letrova {

class StateStore {
 public:
  StateStore() = default;
  StateStore(const StateStore&) = delete;
  StateStore& operator=(const StateStore&) = delete;

  // The store's T, default-constructed on the first call.
  template <class T>
  T& get() {
    std::shared_ptr<void>& slot = m_objects[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }
  // The store's T, or nullptr when none was made yet.
  template <class T>
  T* find() const {
    auto it = m_objects.find(std::type_index(typeid(T)));
    return it == m_objects.end() ? nullptr : static_cast<T*>(it->second.get());
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> m_objects;
};

// The slot, in a scene's context, of the one instance of T that the scene's other components reach (which one,
// the first made or the latest, is T's rule). A weak reference: none once that instance is destroyed.
template <class T>
struct SharedInstance {
  Ref<T> instance;
};

}  // namespace letrova
