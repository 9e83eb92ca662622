#pragma once

// A component composed from parts: a component whose state and operations are contributed by several layers of
// the code, each from its own folder, while the screen description, clone() and the driver see one component with
// one set of fields and operations by name. A part is registered once on the composed type
// (ComponentRegistry::addPart), and every component of that type made through the registry gets its own instance
// of every registered part, in registration order.
//
// Lifecycle: the composed component runs its parts' calls after its own, in registration order, with the same
// timing as a component's (see Component.h). A part's fields and operations are declared in its static
// bind(PartBuilder<Owner, Part>&) (PartBuilder.h).

#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/SceneError.h"

namespace letrova {

class ComposedComponent;

class ComponentPart {
 public:
  ComponentPart() = default;
  virtual ~ComponentPart() = default;
  ComponentPart(const ComponentPart&) = delete;
  ComponentPart& operator=(const ComponentPart&) = delete;

  // The component this part belongs to; valid from before its onCreated on.
  ComposedComponent& owner() const { return *m_owner; }

 protected:
  friend class ComposedComponent;
  virtual void onCreated() {}
  virtual void onShown() {}
  virtual void beforeFirstFrame() {}
  virtual void onFrame() {}
  virtual void onHidden() {}
  virtual void onDestroyed() {}

 private:
  ComposedComponent* m_owner = nullptr;
};

class ComposedComponent : public Component {
 public:
  // The installed part of type P; throws SceneError when the component's type has no such part registered.
  template <class P>
  P& part() const {
    if (P* p = findPart<P>()) return *p;
    throw SceneError("component has no part " + std::string(typeid(P).name()) +
                     ": register it on the component type with ComponentRegistry::addPart");
  }
  // The installed part of type P, or nullptr.
  template <class P>
  P* findPart() const {
    for (const auto& [type, p] : m_parts) {
      if (type == std::type_index(typeid(P))) return static_cast<P*>(p.get());
    }
    return nullptr;
  }

  // Adds a part (ComponentType does this for each registered part when it makes the component).
  void installPart(std::type_index type, std::unique_ptr<ComponentPart> part);

 protected:
  // A derived component that overrides these must call them to run its parts.
  void onCreated() override;
  void onShown() override;
  void beforeFirstFrame() override;
  void onFrame() override;
  void onHidden() override;
  void onDestroyed() override;

 private:
  void runParts(void (ComponentPart::*callback)(), const char* what);

  std::vector<std::pair<std::type_index, std::unique_ptr<ComponentPart>>> m_parts;
};

}  // namespace letrova
