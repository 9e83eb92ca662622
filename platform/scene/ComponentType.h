#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/scene/FieldInfo.h"
#include "platform/scene/OperationInfo.h"

namespace letrova {

class Component;
class ComponentPart;

// A registered component type: its name, how to make one, and its fields and operations in registration order.
class ComponentType {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  ComponentType(std::string name, std::type_index cppType, Factory factory)
      : m_name(std::move(name)), m_cppType(cppType), m_factory(std::move(factory)) {}

  // The registered name (what the screen description and the driver use).
  const std::string& name() const { return m_name; }
  std::type_index cppType() const { return m_cppType; }
  // A new default-constructed component of this type, not attached to any node, with every registered part.
  std::unique_ptr<Component> create() const;

  const std::vector<FieldInfo>& fields() const { return m_fields; }
  // The field with this name, or nullptr.
  const FieldInfo* field(std::string_view name) const;
  const std::vector<OperationInfo>& operations() const { return m_operations; }
  // The operation with this name, or nullptr.
  const OperationInfo* operation(std::string_view name) const;

  // Where a field or an operation was declared: the part that added it (empty for the type's own) and the source
  // file of the bind function that declared it, as the compiler named it. The listing of the controller's owners
  // reads these.
  struct Declaration {
    std::string part;
    std::string file;
  };
  // The declaration of fields()[index] and of operations()[index].
  const Declaration& fieldDeclaration(std::size_t index) const { return m_fieldDeclarations.at(index); }
  const Declaration& operationDeclaration(std::size_t index) const { return m_operationDeclarations.at(index); }

  // Used by ClassBuilder and PartBuilder; a repeated name throws SceneError.
  void addField(FieldInfo field, Declaration declared = {});
  void addOperation(OperationInfo operation, Declaration declared = {});

  // Parts of a composed component type (ComponentPart.h), in registration order.
  using PartFactory = std::function<std::unique_ptr<ComponentPart>()>;
  struct PartType {
    std::type_index cppType;
    PartFactory factory;
  };
  const std::vector<PartType>& parts() const { return m_parts; }
  bool hasPart(std::type_index cppType) const;
  // Used by ComponentRegistry::addPart; a part registered twice throws SceneError.
  void addPart(std::type_index cppType, PartFactory factory);

 private:
  std::string m_name;
  std::type_index m_cppType;
  Factory m_factory;
  std::vector<FieldInfo> m_fields;
  std::vector<OperationInfo> m_operations;
  std::vector<Declaration> m_fieldDeclarations;
  std::vector<Declaration> m_operationDeclarations;
  std::vector<PartType> m_parts;
};

}  // namespace letrova
