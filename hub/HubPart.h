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
};

// The shared controller's part P, or nullptr when there is no controller (or it has no such part).
template <class P>
P* hubPart() {
  layerCreator* hub = layerCreator::_instance.get();
  return hub ? hub->findPart<P>() : nullptr;
}

}  // namespace letrova
