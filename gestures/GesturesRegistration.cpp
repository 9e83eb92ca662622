/*
 * Ties each gesture component type to the string name it is registered under, in one call on the
 * given registry.
 */
#include "gestures/GesturesRegistration.h"

#include "gestures/ArtMovingAnim.h"
#include "gestures/ButtonClick.h"
#include "gestures/DragNMove.h"
#include "gestures/EditorKeys.h"
#include "gestures/OnPointerClickEvents.h"
#include "gestures/RotateButton.h"
#include "gestures/ScaleExample.h"
#include "gestures/ZoomButton.h"
#include "platform/scene/ComponentRegistry.h"

namespace letrova {

void registerGesturesComponents(ComponentRegistry& registry) {
  registry.registerComponent<DragNMove>("DragNMove");
  // HandleDrag has no entry of its own because it is abstract; RotateButton and ZoomButton are
  // registered instead, and each takes in its target field through b.inherit.
  registry.registerComponent<RotateButton>("RotateButton");
  registry.registerComponent<ZoomButton>("ZoomButton");
  registry.registerComponent<ScaleExample>("ScaleExample");
  registry.registerComponent<OnPointerClickEvents>("OnPointerClickEvents");
  registry.registerComponent<ButtonClick>("ButtonClick");
  registry.registerComponent<ArtMovingAnim>("ArtMovingAnim");
  registry.registerComponent<EditorKeys>("EditorKeys");
}

}  // namespace letrova
