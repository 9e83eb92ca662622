#pragma once

// The registry of component types: names, factories, fields and operations. The one mechanism that the screen
// loader (make components by name, fill fields from text), clone() (copy fields, redirect references) and the
// driver (call operations by name, dump fields) use. There is one registry per App, owned by it and filled
// explicitly at start (registerComponent calls), so nothing depends on static initialisation.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/PartBuilder.h"
#include "platform/scene/StateStore.h"

namespace letrova {

class Component;
class Node;

class ComponentRegistry {
 public:
  ComponentRegistry() = default;
  ComponentRegistry(const ComponentRegistry&) = delete;
  ComponentRegistry& operator=(const ComponentRegistry&) = delete;

  // Registers T under name, with the fields and operations its static bind(ClassBuilder<T>&) declares (a type
  // without bind has none). T must be default-constructible: clone() and the loader make components empty and
  // then set their fields. Throws SceneError when the name or the type is already registered.
  template <class T>
  const ComponentType& registerComponent(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
    static_assert(std::is_default_constructible_v<T>, "registered components must be default-constructible");
    auto type = std::make_unique<ComponentType>(std::move(name), std::type_index(typeid(T)),
                                                [] { return std::unique_ptr<Component>(new T()); });
    if constexpr (requires(ClassBuilder<T> & b) { T::bind(b); }) {
      ClassBuilder<T> builder(*type);
      T::bind(builder);
    }
    return add(std::move(type));
  }

  // Adds part P to the registered composed type Owner: P's fields and operations (its static
  // bind(PartBuilder<Owner, P>&)) join Owner's, and every Owner made from now on gets its own P, after the parts
  // added before it. Throws SceneError when Owner is not registered, P is added twice or a name is taken.
  template <class Owner, class P>
  void addPart() {
    static_assert(std::is_default_constructible_v<P>, "parts must be default-constructible");
    ComponentType& type = mutableType(std::type_index(typeid(Owner)));
    type.addPart(std::type_index(typeid(P)), [] { return std::unique_ptr<ComponentPart>(new P()); });
    if constexpr (requires(PartBuilder<Owner, P> & b) { P::bind(b); }) {
      PartBuilder<Owner, P> builder(type, cppTypeName(std::type_index(typeid(P))));
      P::bind(builder);
    }
  }

  // The type registered under name, or nullptr.
  const ComponentType* find(std::string_view name) const;
  // The type registered for this C++ type, or nullptr.
  const ComponentType* find(std::type_index type) const;
  // The registered type of this component (its exact C++ type), or nullptr when it is not registered.
  const ComponentType* typeOf(const Component& component) const;
  // The type registered under name; throws SceneError ("unknown component type 'X'") when there is none.
  const ComponentType& require(std::string_view name) const;
  // Every registered type in registration order.
  std::vector<const ComponentType*> types() const;

  // A C++ type's readable (demangled) name, for messages.
  static std::string cppTypeName(std::type_index type);
  // The registered name of the component's type, or its C++ type name when unregistered.
  std::string nameOf(const Component& component) const;
  // The field's type for messages and listings: "int", "node", "ref<TextView>", "ref<TextView>[]".
  std::string describe(const FieldInfo& field) const;

  // The hooks the folders wire while they register (a lower folder's entry into a higher one), one object per
  // type; set while registering and only read once the scene runs.
  StateStore& hooks() const { return m_hooks; }

  // The first component on node whose registered type is typeName (exactly, not a subtype), or nullptr.
  Component* componentOn(const Node& node, std::string_view typeName) const;
  // Makes a component of the named type and attaches it to node (created and shown calls as addComponent).
  Component& addComponent(Node& node, std::string_view typeName) const;

  // The named field of component; throws SceneError naming the type and the field when it has none.
  const FieldInfo& field(const Component& component, std::string_view fieldName) const;
  // Sets a field from text (references resolved through context). Errors name the node, type and field.
  void setField(Component& component, std::string_view fieldName, std::string_view text,
                const TextContext& context = {}) const;
  // A field's value as text.
  std::string fieldText(const Component& component, std::string_view fieldName) const;
  // Every registered field as {"name": value} in registration order (the dump's form).
  Json fieldsJson(const Component& component) const;

  // Calls an operation by name with typed or text arguments. Errors (unknown operation, wrong argument count, an
  // argument that does not convert) name the node, the type, the operation and the argument.
  void invoke(Component& component, std::string_view operationName, const std::vector<Argument>& arguments) const;
  // The same with every argument given as text (the driver's and the screen description's form).
  void invokeText(Component& component, std::string_view operationName,
                  const std::vector<std::string>& arguments) const;

 private:
  const ComponentType& add(std::unique_ptr<ComponentType> type);
  // The registered type for this C++ type; throws SceneError when there is none.
  ComponentType& mutableType(std::type_index type);
  const ComponentType& requireTypeOf(const Component& component) const;
  std::string where(const Component& component) const;

  std::vector<std::unique_ptr<ComponentType>> m_types;
  std::map<std::string, const ComponentType*, std::less<>> m_byName;
  std::unordered_map<std::type_index, const ComponentType*> m_byType;
  mutable StateStore m_hooks;
};

}  // namespace letrova
