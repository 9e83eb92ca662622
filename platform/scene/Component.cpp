/*
 * Passes a component's switch, drawing marks and tasks on to its node and scene.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TaskScheduler.h"

namespace letrova {

Component::~Component() = default;

Scene& Component::scene() const { return m_node->scene(); }

void Component::setEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  // Before attachment only the flag is stored, because scene() dereferences m_node.
  if (m_node) scene().refreshShown(*this);
}

void Component::markDrawingChanged() {
  if (m_node) m_node->markDrawingChanged();
}

// The component must already be attached, since the scheduler is reached through its node.
TaskHandle Component::startTask(Task task, std::string name, std::source_location where) {
  return scene().tasks().start(*this, std::move(task), std::move(name), where);
}

bool Component::destroyRequested() const { return m_destroyRequested || (m_node && m_node->destroyRequested()); }

}  // namespace letrova
