/*
 * Calls the accessors stored for a field and reports misuse as a SceneError that names the field
 * and its type.
 */
#include "platform/scene/FieldInfo.h"

#include <nlohmann/json.hpp>

namespace letrova {

Json FieldInfo::json(const Component& c) const {
  Json out;
  m_json(c, out);
  return out;
}

void FieldInfo::setText(Component& c, std::string_view text, const TextContext& context) const {
  try {
    m_setText(c, text, context);
  } catch (const SceneError& e) {
    throw SceneError("field '" + m_name + "' (" + std::string(m_typeName) + "): " + e.what());
  }
}

void FieldInfo::setListeners(Component& c, const EventListeners& listeners) const {
  // The setter exists only for value types whose traits declare Listeners, so an empty one means
  // the field is not an event.
  if (!m_setListeners) {
    throw SceneError("field '" + m_name + "' holds " + std::string(m_typeName) + ", not an event");
  }
  m_setListeners(c, listeners);
}

// get and set pass values through void pointers, so the type must match exactly: asking an int
// field for a float throws here, before any cast.
void FieldInfo::checkType(const std::type_info& requested, std::string_view requestedName) const {
  if (std::type_index(requested) != m_valueType) {
    throw SceneError("field '" + m_name + "' holds " + std::string(m_typeName) + ", not " + std::string(requestedName));
  }
}

}  // namespace letrova
