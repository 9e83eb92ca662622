#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/scene/FieldTraits.h"

namespace letrova {

class Component;
class EventListeners;

// One registered field of a component type: its name, its value type, and access to its value as text, JSON and
// typed value. Made by ClassBuilder; the component passed in must be of the type the field was registered for
// (ComponentRegistry checks this).
class FieldInfo {
 public:
  // A field of value type V read by get and written by set.
  template <FieldValue V, class Get, class Set>
  static FieldInfo make(std::string name, Get get, Set set) {
    using Traits = FieldTraits<V>;
    FieldInfo f(std::move(name), Traits::kTypeName, typeid(V));
    if constexpr (requires { typename Traits::Referenced; }) {
      f.m_referenced = std::type_index(typeid(typename Traits::Referenced));
    }
    f.m_text = [get](const Component& c) { return Traits::toText(get(c)); };
    f.m_json = [get](const Component& c, Json& out) { Traits::toJson(get(c), out); };
    f.m_setText = [set](Component& c, std::string_view text, const TextContext& context) {
      set(c, Traits::fromText(text, context));
    };
    f.m_copy = [get, set](const Component& from, Component& to, const ReferenceMap& map) {
      V value = get(from);
      Traits::remap(value, map);
      set(to, std::move(value));
    };
    if constexpr (requires { typename Traits::Listeners; }) {
      // Spelled through the traits so that the assignment is checked where the event type is complete.
      using Listeners = typename Traits::Listeners;
      f.m_setListeners = [get, set](Component& c, const Listeners& listeners) {
        V value = get(c);
        static_cast<Listeners&>(value) = listeners;
        set(c, std::move(value));
      };
    }
    f.m_getRaw = [get](const Component& c, void* out) { *static_cast<V*>(out) = get(c); };
    f.m_setRaw = [set](Component& c, const void* in) { set(c, *static_cast<const V*>(in)); };
    return f;
  }

  const std::string& name() const { return m_name; }
  // The value type's name ("string", "int", "color[]", "node", "ref", ...; see FieldTraits.h).
  std::string_view typeName() const { return m_typeName; }
  // For node and component references (single or lists): the referenced C++ type (Node or the component type).
  std::optional<std::type_index> referencedType() const { return m_referenced; }
  bool isReference() const { return m_referenced.has_value(); }
  // True for an event field (Event.h), whatever values its handlers receive.
  bool isEvent() const { return static_cast<bool>(m_setListeners); }

  // The value as text.
  std::string text(const Component& c) const { return m_text(c); }
  // The value as JSON (for the dump); the caller includes <nlohmann/json.hpp>.
  Json json(const Component& c) const;
  // Sets the value from text; references are resolved through context. Throws SceneError naming the field.
  void setText(Component& c, std::string_view text, const TextContext& context = {}) const;
  // Replaces the listeners of an event field (the screen loader binds them itself); the handlers stay.
  void setListeners(Component& c, const EventListeners& listeners) const;
  // Copies the value from one component to another of the same type, redirecting references found in map.
  void copy(const Component& from, Component& to, const ReferenceMap& map) const { m_copy(from, to, map); }

  // The typed value; throws SceneError when V is not the field's type.
  template <FieldValue V>
  V get(const Component& c) const {
    checkType(typeid(V), FieldTraits<V>::kTypeName);
    V out{};
    m_getRaw(c, &out);
    return out;
  }
  // Sets the typed value; throws SceneError when V is not the field's type.
  template <FieldValue V>
  void set(Component& c, const V& value) const {
    checkType(typeid(V), FieldTraits<V>::kTypeName);
    m_setRaw(c, &value);
  }

 private:
  FieldInfo(std::string name, std::string_view typeName, const std::type_info& valueType)
      : m_name(std::move(name)), m_typeName(typeName), m_valueType(valueType) {}
  void checkType(const std::type_info& requested, std::string_view requestedName) const;

  std::string m_name;
  std::string_view m_typeName;
  std::type_index m_valueType;
  std::optional<std::type_index> m_referenced;
  std::function<std::string(const Component&)> m_text;
  std::function<void(const Component&, Json&)> m_json;
  std::function<void(Component&, std::string_view, const TextContext&)> m_setText;
  std::function<void(const Component&, Component&, const ReferenceMap&)> m_copy;
  std::function<void(Component&, const EventListeners&)> m_setListeners;
  std::function<void(const Component&, void*)> m_getRaw;
  std::function<void(Component&, const void*)> m_setRaw;
};

}  // namespace letrova
