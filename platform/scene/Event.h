#pragma once

// An event of a control (a click, a value change) with its listeners. Persistent listeners call an operation by
// name on a target component; they are a registered field type, so the screen description sets them, clone()
// redirects their targets and the dump shows them. Callbacks added from code are not copied or dumped.
//
// Text and JSON form: an array of listeners, each
//   {"target": "Path/To/Node", "component": "TypeName", "operation": "name", "arguments": ["1", "#FF0000"],
//    "passEventArguments": false}
// where "arguments" and "passEventArguments" may be left out.

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Argument.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTraits.h"
#include "platform/scene/Ref.h"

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

// Copying an event copies its persistent listeners only; assigning replaces them and keeps the callbacks of the
// event assigned to, which belong to the object that holds it (so setting the field from text keeps them).
class Event {
 public:
  Event() = default;
  Event(const Event& other) : m_listeners(other.m_listeners) {}
  Event(Event&& other) noexcept : m_listeners(std::move(other.m_listeners)) {}
  Event& operator=(const Event& other) {
    m_listeners = other.m_listeners;
    return *this;
  }
  Event& operator=(Event&& other) noexcept {
    m_listeners = std::move(other.m_listeners);
    return *this;
  }

  // Adds a persistent listener.
  void addListener(Listener listener) { m_listeners.push_back(std::move(listener)); }
  const std::vector<Listener>& listeners() const { return m_listeners; }
  std::vector<Listener>& listeners() { return m_listeners; }

  // Adds a callback from code; the returned id removes it.
  int addCallback(std::function<void()> callback);
  void removeCallback(int id);

  // Calls the listeners in order (those whose target is gone are skipped), then the callbacks. An exception stops
  // the firing and passes to the caller (touch and frame dispatch log it).
  void fire(const std::vector<Argument>& eventArguments = {}) const;

 private:
  std::vector<Listener> m_listeners;
  std::vector<std::pair<int, std::function<void()>>> m_callbacks;
  int m_nextCallbackId = 1;
};

template <>
struct FieldTraits<Event> {
  static constexpr std::string_view kTypeName = "event";
  static std::string toText(const Event& v);
  static void toJson(const Event& v, Json& out);
  static Event fromText(std::string_view text, const TextContext& context);
  static void remap(Event& v, const ReferenceMap& map);
};

}  // namespace letrova
