#pragma once

// A part of the editor controller: state and operations that a folder adds to layerCreator (see
// platform/scene/ComponentPart.h and PartBuilder.h). Its fields and operations are declared in its static
// bind(PartBuilder<layerCreator, Part>&) and it is added with ComponentRegistry::addPart<layerCreator, Part>().

#include "hub/layerCreator.h"
#include "platform/scene/ComponentPart.h"
#include "platform/scene/PartBuilder.h"

namespace letrova {

class HubPart : public ComponentPart {
 public:
  // The controller this part belongs to.
  layerCreator& hub() const { return static_cast<layerCreator&>(owner()); }
  // The controller's scene.
  Scene& scene() const { return owner().scene(); }
};

// The part P of scene's shared controller, or nullptr when there is no controller (or it has no such part).
template <class P>
P* hubPart(const Scene& scene) {
  layerCreator* hub = layerCreator::_instance(scene);
  return hub ? hub->findPart<P>() : nullptr;
}

}  // namespace letrova
