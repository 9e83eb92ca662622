#include "gestures/GesturesRegistration.h"

#include "gestures/DragNMove.h"
#include "platform/scene/ComponentRegistry.h"

namespace letrova {

void registerGesturesComponents(ComponentRegistry& registry) { registry.registerComponent<DragNMove>("DragNMove"); }

}  // namespace letrova
