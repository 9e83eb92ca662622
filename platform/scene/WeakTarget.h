#pragma once

#include <memory>

namespace letrova {

class WeakTarget;

namespace detail {
// Shared between an object and every reference to it; outlives the object so that references can see it is gone.
struct RefBlock {
  WeakTarget* target = nullptr;
};
}  // namespace detail

// Base of the objects that weak references (Ref<T>, NodeRef) can point to: nodes and components.
// Each object owns one control block; destroying the object (or releaseReferences()) clears it, so every
// reference to the object reads as none from then on instead of dangling.
class WeakTarget {
 public:
  WeakTarget() : m_block(std::make_shared<detail::RefBlock>(detail::RefBlock{this})) {}
  WeakTarget(const WeakTarget&) = delete;
  WeakTarget& operator=(const WeakTarget&) = delete;

 protected:
  ~WeakTarget() { releaseReferences(); }
  // Makes every reference to this object read as none (called by the scene just before freeing it).
  void releaseReferences() { m_block->target = nullptr; }

 private:
  template <class T>
  friend class Ref;
  std::shared_ptr<detail::RefBlock> m_block;
};

}  // namespace letrova
