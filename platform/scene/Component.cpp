#include "platform/scene/Component.h"

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace letrova {

Component::~Component() = default;

Scene& Component::scene() const { return m_node->scene(); }

void Component::setEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  if (m_node) scene().refreshShown(*this);
}

bool Component::destroyRequested() const { return m_destroyRequested || (m_node && m_node->destroyRequested()); }

}  // namespace letrova
