#pragma once

// The one event type of controls and components (a click, a value change), with two kinds of receivers:
//
// - Listeners call an operation by name on a target component. They are a registered field type, so the screen
//   description binds them, clone() redirects their targets and the dump shows them. They receive the event's
//   arguments (Argument values) when passEventArguments is set, else their own fixed arguments.
// - Handlers are C++ functions added from code (subscribe), called with the event's typed values after the
//   listeners. They are never copied or dumped: they belong to the object that subscribed.
//
// Event<Args...> names the values handlers receive: Event<> for a click, Event<float> for a slider's value,
// Event<const ListDrop&> for a drop. Firing walks a snapshot of the handlers: one added while the event fires waits
// for the next firing, one removed while it fires is not called any more. A handler may be tied to an owner (a node
// or component): once the owner is destroyed the handler is dropped instead of being called with a dangling capture.
//
// Text and JSON form (the listeners): an array of listeners, each
//   {"target": "Path/To/Node", "component": "TypeName", "operation": "name", "arguments": ["1", "#FF0000"],
//    "passEventArguments": false}
// where "arguments" and "passEventArguments" may be left out.

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/scene/Argument.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTraits.h"
#include "platform/scene/Ref.h"
#include "platform/scene/WeakTarget.h"

namespace letrova {

// A call of an operation by name, made when the event fires.
struct Listener {
  Ref<Component> target;
  std::string operation;
  // Fixed arguments as text, used unless passEventArguments is set.
  std::vector<std::string> arguments;
  // When set, the operation receives the arguments the event fires with (a slider's value) instead.
  bool passEventArguments = false;
};

// The listeners of an event: the part the registry reads and writes, the same whatever values handlers receive.
class EventListeners {
 public:
  // Adds a persistent listener.
  void addListener(Listener listener) { m_listeners.push_back(std::move(listener)); }
  const std::vector<Listener>& listeners() const { return m_listeners; }
  std::vector<Listener>& listeners() { return m_listeners; }

 protected:
  // Calls the listeners in order; those whose target is gone are skipped. An exception stops the firing and passes
  // to the caller (touch and frame dispatch log it).
  void callListeners(const std::vector<Argument>& eventArguments) const;

 private:
  std::vector<Listener> m_listeners;
};

// Identifies one handler of an event; 0 is never handed out.
using EventConnection = int;

template <class... Args>
class Event : public EventListeners {
 public:
  using Handler = std::function<void(Args...)>;

  // Copying an event copies its listeners only; assigning replaces them and keeps the handlers of the event assigned
  // to, which belong to the object that holds it (so setting the field from text keeps them).
  Event() = default;
  Event(const Event& other) : EventListeners(other) {}
  Event(Event&& other) noexcept : EventListeners(std::move(other)) {}
  Event& operator=(const Event& other) {
    EventListeners::operator=(other);
    return *this;
  }
  Event& operator=(Event&& other) noexcept {
    EventListeners::operator=(std::move(other));
    return *this;
  }

  // Adds a handler after the others; the same function may be added more than once and is then called once per
  // subscription. Returns the id that unsubscribe takes.
  EventConnection subscribe(Handler handler) { return add(std::move(handler), {}); }
  // Adds a handler tied to owner: it is dropped once owner is destroyed.
  template <class T>
  requires std::derived_from<T, WeakTarget> EventConnection subscribe(T& owner, Handler handler) {
    return add(std::move(handler), [ref = Ref<T>(owner)] { return static_cast<bool>(ref); });
  }
  // Removes one handler; false when the id is unknown (already removed).
  bool unsubscribe(EventConnection id) {
    for (auto it = m_handlers.begin(); it != m_handlers.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->removed = true;
        m_handlers.erase(it);
        return true;
      }
    }
    return false;
  }
  // The number of handlers (those whose owner is gone still count until the next firing).
  int handlerCount() const { return static_cast<int>(m_handlers.size()); }

  // Fires: the listeners with the values as their event arguments, then the handlers with the values. For events
  // whose values are all argument types (Argument.h).
  void fire(Args... args) requires(kIsArgumentType<std::remove_cvref_t<Args>>&&...) {
    fireWith({Argument(args)...}, args...);
  }
  // Fires with other arguments for the listeners than the values for the handlers (a scroll position is two floats
  // to a listener and a Vec2 to a handler). An exception stops the firing and passes to the caller.
  void fireWith(const std::vector<Argument>& listenerArguments, Args... args) {
    callListeners(listenerArguments);
    const std::vector<std::shared_ptr<Slot>> snapshot = m_handlers;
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
    EventConnection id = 0;
    Handler handler;
    std::function<bool()> alive;
    bool removed = false;
  };

  EventConnection add(Handler handler, std::function<bool()> alive) {
    auto slot = std::make_shared<Slot>();
    slot->id = ++m_nextId;
    slot->handler = std::move(handler);
    slot->alive = std::move(alive);
    m_handlers.push_back(slot);
    return slot->id;
  }

  std::vector<std::shared_ptr<Slot>> m_handlers;
  EventConnection m_nextId = 0;
};

// The registry's side of every event type: the listeners in their text and JSON form.
struct EventTraits {
  static constexpr std::string_view kTypeName = "event";
  static std::string toText(const EventListeners& v);
  static void toJson(const EventListeners& v, Json& out);
  // Reads listeners into `out`; each target must exist and have the operation.
  static void fromText(std::string_view text, const TextContext& context, EventListeners& out);
  static void remap(EventListeners& v, const ReferenceMap& map);
};

template <class... Args>
struct FieldTraits<Event<Args...>> {
  static constexpr std::string_view kTypeName = EventTraits::kTypeName;
  // Marks the field as an event for readers that set listeners themselves (FieldInfo::setListeners).
  using Listeners = EventListeners;
  static std::string toText(const Event<Args...>& v) { return EventTraits::toText(v); }
  static void toJson(const Event<Args...>& v, Json& out) { EventTraits::toJson(v, out); }
  static Event<Args...> fromText(std::string_view text, const TextContext& context) {
    Event<Args...> event;
    EventTraits::fromText(text, context, event);
    return event;
  }
  static void remap(Event<Args...>& v, const ReferenceMap& map) { EventTraits::remap(v, map); }
};

}  // namespace letrova
