/*
 * Maps registered names and C++ runtime types to ComponentType entries and runs field and
 * operation access through them. The vector owns the entries while both maps only point into them,
 * and since nothing is ever removed, the pointers handed out stay valid as long as the registry
 * does. Work on a component starts from its dynamic type: requireTypeOf finds the entry, the entry
 * supplies the field or operation, and a SceneError raised while setting or invoking is rethrown
 * with the component's location in front. A type must be added before parts can join it or
 * components can be made by its name.
 */
#include "platform/scene/ComponentRegistry.h"

#include <nlohmann/json.hpp>

#include <cxxabi.h>

#include <cstdlib>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneError.h"

namespace letrova {

std::string ComponentRegistry::cppTypeName(std::type_index type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : type.name();
  // __cxa_demangle allocates its result with malloc, so it is released with free; after a failed
  // call the pointer is null, which free accepts.
  std::free(name);
  return out;
}

// Both duplicate checks run before any container changes, so a rejected type leaves the registry
// as it was and is destroyed with the argument.
const ComponentType& ComponentRegistry::add(std::unique_ptr<ComponentType> type) {
  if (m_byName.contains(type->name())) {
    throw SceneError("component type '" + type->name() + "' is registered twice");
  }
  if (const auto it = m_byType.find(type->cppType()); it != m_byType.end()) {
    throw SceneError("component type '" + type->name() + "' is already registered as '" + it->second->name() + "'");
  }
  // Taken before the move, which leaves type null. The entry itself stays at its heap address when
  // m_types grows, so the maps can hold this pointer.
  const ComponentType* added = type.get();
  m_types.push_back(std::move(type));
  m_byName.emplace(added->name(), added);
  m_byType.emplace(added->cppType(), added);
  return *added;
}

// Scans the owning vector because the maps hold pointers to const. The entry is changed in place,
// so later lookups through the maps see the added parts.
ComponentType& ComponentRegistry::mutableType(std::type_index type) {
  for (const auto& t : m_types) {
    if (t->cppType() == type) return *t;
  }
  throw SceneError(std::string("no component type is registered for ") + type.name() +
                   " (register it before its parts)");
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
  const auto it = m_byName.find(name);
  return it == m_byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::find(std::type_index type) const {
  const auto it = m_byType.find(type);
  return it == m_byType.end() ? nullptr : it->second;
}

// typeid on a reference gives the dynamic type, so an instance of an unregistered subclass of a
// registered type is not found.
const ComponentType* ComponentRegistry::typeOf(const Component& component) const {
  return find(std::type_index(typeid(component)));
}

const ComponentType& ComponentRegistry::require(std::string_view name) const {
  if (const ComponentType* t = find(name)) return *t;
  throw SceneError("unknown component type '" + std::string(name) + "'");
}

std::vector<const ComponentType*> ComponentRegistry::types() const {
  std::vector<const ComponentType*> out;
  for (const auto& t : m_types) out.push_back(t.get());
  return out;
}

std::string ComponentRegistry::nameOf(const Component& component) const {
  if (const ComponentType* t = typeOf(component)) return t->name();
  return cppTypeName(typeid(component));
}

// A "ref[]" field that refers to a type registered as TextView gives "ref<TextView>[]"; if that
// type is not registered, it gives "ref<?>[]". Plain values and Node references keep their type
// name unchanged.
std::string ComponentRegistry::describe(const FieldInfo& field) const {
  std::string type(field.typeName());
  const auto referenced = field.referencedType();
  if (!referenced || *referenced == std::type_index(typeid(Node))) return type;
  const ComponentType* target = find(*referenced);
  const std::string name = target ? target->name() : "?";
  return type == "ref[]" ? "ref<" + name + ">[]" : "ref<" + name + ">";
}

Component* ComponentRegistry::componentOn(const Node& node, std::string_view typeName) const {
  const ComponentType* type = find(typeName);
  // Needed before the loop: typeOf returns null for unregistered components, so a null type would
  // match the first of those.
  if (!type) return nullptr;
  for (Component* c : node.components()) {
    if (typeOf(*c) == type) return c;
  }
  return nullptr;
}

// require throws for an unknown name before the node is touched.
Component& ComponentRegistry::addComponent(Node& node, std::string_view typeName) const {
  return node.attachComponent(require(typeName).create());
}

// Goes through nameOf, which also copes with unregistered components. requireTypeOf builds its own
// error with this method, so calling requireTypeOf here would recurse without end.
std::string ComponentRegistry::where(const Component& component) const {
  return nameOf(component) + " on '" + component.node().path() + "'";
}

const ComponentType& ComponentRegistry::requireTypeOf(const Component& component) const {
  if (const ComponentType* t = typeOf(component)) return *t;
  throw SceneError(where(component) + ": the component type is not registered");
}

const FieldInfo& ComponentRegistry::field(const Component& component, std::string_view fieldName) const {
  const ComponentType& type = requireTypeOf(component);
  if (const FieldInfo* f = type.field(fieldName)) return *f;
  throw SceneError(where(component) + ": unknown field '" + std::string(fieldName) + "'");
}

void ComponentRegistry::setField(Component& component, std::string_view fieldName, std::string_view text,
                                 const TextContext& context) const {
  // Looked up outside the try block because field() already puts the location in its error;
  // inside, the location would appear twice.
  const FieldInfo& f = field(component, fieldName);
  // The caller's context is const, so the registry is filled in on a copy. Event fields need one
  // to find listener components, and a registry the caller has set is kept.
  TextContext withRegistry = context;
  if (!withRegistry.registry) withRegistry.registry = this;
  try {
    f.setText(component, text, withRegistry);
  } catch (const SceneError& e) {
    throw SceneError(where(component) + ": " + e.what());
  }
}

std::string ComponentRegistry::fieldText(const Component& component, std::string_view fieldName) const {
  return field(component, fieldName).text(component);
}

Json ComponentRegistry::fieldsJson(const Component& component) const {
  Json out = Json::object();
  for (const FieldInfo& f : requireTypeOf(component).fields()) out[f.name()] = f.json(component);
  return out;
}

void ComponentRegistry::invoke(Component& component, std::string_view operationName,
                               const std::vector<Argument>& arguments) const {
  const ComponentType& type = requireTypeOf(component);
  const OperationInfo* op = type.operation(operationName);
  if (!op) {
    throw SceneError(where(component) + ": unknown operation '" + std::string(operationName) + "'");
  }
  // Exceptions other than SceneError pass through unchanged. If an operation fires an event whose
  // listener fails, each invoke on the way out adds its own location, outermost first.
  try {
    op->invoke(component, arguments);
  } catch (const SceneError& e) {
    throw SceneError(where(component) + ": " + e.what());
  }
}

void ComponentRegistry::invokeText(Component& component, std::string_view operationName,
                                   const std::vector<std::string>& arguments) const {
  std::vector<Argument> args(arguments.begin(), arguments.end());
  invoke(component, operationName, args);
}

}  // namespace letrova
