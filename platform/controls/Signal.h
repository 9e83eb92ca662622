#pragma once

// A list of C++ handlers that a control calls when something happens (a click, a value change). Code subscribes
// and unsubscribes handlers; the screen description's bound calls live apart, in the control's Event fields.
//
// Emitting walks a snapshot: a handler added during emit waits for the next emit, a handler removed during emit
// is not called any more. A handler may be tied to an owner (a node or component): once the owner is destroyed
// the handler is dropped instead of being called with a dangling capture.

#include <concepts>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/WeakTarget.h"

namespace letrova {

// Identifies one subscription; 0 is never handed out.
using SignalConnection = int;

template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  Signal() = default;
  // A control's handlers belong to that control: copying a control's state never copies its listeners.
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  // Adds handler after the others; the same function may be added more than once and is then called once per
  // subscription. Returns the id that unsubscribe takes.
  SignalConnection subscribe(Handler handler) { return add(std::move(handler), {}); }

  // Adds handler tied to owner: it is dropped once owner is destroyed.
  template <class T>
  requires std::derived_from<T, WeakTarget> SignalConnection subscribe(T& owner, Handler handler) {
    return add(std::move(handler), [ref = Ref<T>(owner)] { return static_cast<bool>(ref); });
  }

  // Removes one subscription; false when the id is unknown (already removed).
  bool unsubscribe(SignalConnection id) {
    for (auto it = m_slots.begin(); it != m_slots.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->removed = true;
        m_slots.erase(it);
        return true;
      }
    }
    return false;
  }

  // Removes every subscription.
  void clear() {
    for (auto& slot : m_slots) slot->removed = true;
    m_slots.clear();
  }

  // The number of live subscriptions (handlers whose owner is gone still count until the next emit).
  int size() const { return static_cast<int>(m_slots.size()); }
  bool empty() const { return m_slots.empty(); }

  // Calls every handler in subscription order. An exception from a handler passes to the caller (the control's
  // event handler, which the scene logs) and the later handlers are not called.
  void emit(Args... args) {
    std::vector<std::shared_ptr<Slot>> snapshot = m_slots;
    for (const auto& slot : snapshot) {
      if (slot->removed) continue;
      if (slot->alive && !slot->alive()) {
        unsubscribe(slot->id);
        continue;
      }
      slot->handler(args...);
    }
  }

 private:
  struct Slot {
    SignalConnection id = 0;
    Handler handler;
    std::function<bool()> alive;
    bool removed = false;
  };

  SignalConnection add(Handler handler, std::function<bool()> alive) {
    auto slot = std::make_shared<Slot>();
    slot->id = ++m_nextId;
    slot->handler = std::move(handler);
    slot->alive = std::move(alive);
    m_slots.push_back(slot);
    return slot->id;
  }

  std::vector<std::shared_ptr<Slot>> m_slots;
  SignalConnection m_nextId = 0;
};

}  // namespace letrova
