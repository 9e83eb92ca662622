#pragma once

#include <concepts>
#include <cstddef>
#include <memory>

#include "platform/scene/SceneError.h"
#include "platform/scene/WeakTarget.h"

namespace letrova {

class Node;

// A weak reference to a node or a component. It reads as none (== nullptr, !ref) once its target is
// destroyed, which happens at the end of the frame in which destroy() was called. Copying is cheap.
// Dereferencing a none reference throws SceneError, which ends the current operation or task and is logged.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : m_block(target ? static_cast<const WeakTarget*>(target)->m_block : nullptr) {}
  Ref(T& target) : Ref(&target) {}
  template <class U>
  requires std::derived_from<U, T> Ref(const Ref<U>& other) : Ref(other.get()) {}

  // The target, or nullptr when none.
  T* get() const {
    static_assert(std::derived_from<T, WeakTarget>, "Ref<T> points to nodes and components only");
    return m_block && m_block->target ? static_cast<T*>(m_block->target) : nullptr;
  }
  // The target; throws SceneError when none.
  T& operator*() const { return checked(); }
  T* operator->() const { return &checked(); }
  explicit operator bool() const { return get() != nullptr; }
  // Points to nothing.
  void reset() { m_block.reset(); }

  // A reference to the same target as U when it is one, else none.
  template <class U>
  Ref<U> as() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T& checked() const {
    T* p = get();
    if (!p) {
      throw SceneError("reference to a destroyed or unset object was used");
    }
    return *p;
  }

  std::shared_ptr<detail::RefBlock> m_block;
};

using NodeRef = Ref<Node>;

}  // namespace letrova
