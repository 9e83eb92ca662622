/*
 * Makes components from a registered type and keeps its parts, fields and operations free of
 * duplicates. Adding searches the list first, throws SceneError on a repeat and otherwise appends,
 * so list order is registration order. Part factories are stored on the type and run when create()
 * makes a component.
 */
#include "platform/scene/ComponentType.h"

#include "platform/scene/ComponentPart.h"
#include "platform/scene/SceneError.h"

namespace letrova {

std::unique_ptr<Component> ComponentType::create() const {
  std::unique_ptr<Component> made = m_factory();
  if (!m_parts.empty()) {
    // A type without parts skips this cast, so it need not derive from ComposedComponent.
    auto* composed = dynamic_cast<ComposedComponent*>(made.get());
    if (!composed) throw SceneError(m_name + ": parts are registered but the type is not a ComposedComponent");
    for (const PartType& part : m_parts) composed->installPart(part.cppType, part.factory());
  }
  return made;
}

bool ComponentType::hasPart(std::type_index cppType) const {
  for (const PartType& part : m_parts) {
    if (part.cppType == cppType) return true;
  }
  return false;
}

void ComponentType::addPart(std::type_index cppType, PartFactory factory) {
  if (hasPart(cppType)) throw SceneError(m_name + ": part " + cppType.name() + " is registered twice");
  m_parts.push_back({cppType, std::move(factory)});
}

const FieldInfo* ComponentType::field(std::string_view name) const {
  for (const FieldInfo& f : m_fields) {
    // Points into m_fields, so a later addField may reallocate the vector and leave the pointer
    // dangling.
    if (f.name() == name) return &f;
  }
  return nullptr;
}

const OperationInfo* ComponentType::operation(std::string_view name) const {
  for (const OperationInfo& o : m_operations) {
    if (o.name() == name) return &o;
  }
  return nullptr;
}

void ComponentType::addField(FieldInfo field, Declaration declared) {
  if (this->field(field.name())) {
    throw SceneError(m_name + ": field '" + field.name() + "' is registered twice");
  }
  // Both vectors grow together, because fieldDeclaration(i) must describe fields()[i].
  m_fields.push_back(std::move(field));
  m_fieldDeclarations.push_back(std::move(declared));
}

void ComponentType::addOperation(OperationInfo operation, Declaration declared) {
  // Only operations are searched, so an operation may share a field's name.
  if (this->operation(operation.name())) {
    throw SceneError(m_name + ": operation '" + operation.name() + "' is registered twice");
  }
  m_operations.push_back(std::move(operation));
  m_operationDeclarations.push_back(std::move(declared));
}

}  // namespace letrova
