#include "platform/scene/ComponentPart.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace letrova {

void ComposedComponent::installPart(std::type_index type, std::unique_ptr<ComponentPart> part) {
  for (const auto& [installed, p] : m_parts) {
    if (installed == type) throw SceneError(std::string("part ") + type.name() + " is installed twice");
  }
  part->m_owner = this;
  m_parts.emplace_back(type, std::move(part));
}

// A part's call that throws is logged with the component's node and the part; the parts after it still run, as
// the components after a failing one do.
void ComposedComponent::runParts(void (ComponentPart::*callback)(), const char* what) {
  for (auto& [type, p] : m_parts) {
    try {
      (p.get()->*callback)();
    } catch (const std::exception& e) {
      scene().log().error(scene().registry().nameOf(*this) + " part " + ComponentRegistry::cppTypeName(type) + " on '" +
                          node().path() + "': " + what + " failed: " + e.what());
    }
  }
}

void ComposedComponent::onCreated() { runParts(&ComponentPart::onCreated, "onCreated"); }
void ComposedComponent::onShown() { runParts(&ComponentPart::onShown, "onShown"); }
void ComposedComponent::beforeFirstFrame() { runParts(&ComponentPart::beforeFirstFrame, "beforeFirstFrame"); }
void ComposedComponent::onFrame() { runParts(&ComponentPart::onFrame, "onFrame"); }
void ComposedComponent::onHidden() { runParts(&ComponentPart::onHidden, "onHidden"); }
void ComposedComponent::onDestroyed() { runParts(&ComponentPart::onDestroyed, "onDestroyed"); }

}  // namespace letrova
