#include "platform/scene/ComponentType.h"

#include "platform/scene/SceneError.h"

namespace letrova {

const FieldInfo* ComponentType::field(std::string_view name) const {
  for (const FieldInfo& f : m_fields) {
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

void ComponentType::addField(FieldInfo field) {
  if (this->field(field.name())) {
    throw SceneError(m_name + ": field '" + field.name() + "' is registered twice");
  }
  m_fields.push_back(std::move(field));
}

void ComponentType::addOperation(OperationInfo operation) {
  if (this->operation(operation.name())) {
    throw SceneError(m_name + ": operation '" + operation.name() + "' is registered twice");
  }
  m_operations.push_back(std::move(operation));
}

}  // namespace letrova
