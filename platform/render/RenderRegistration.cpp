/*
 * Ties the Camera and UiRoot types to their string names in the registry that the caller passes
 * in.
 */
#include "platform/render/RenderRegistration.h"

#include "platform/render/Camera.h"
#include "platform/render/UiRoot.h"
#include "platform/scene/ComponentRegistry.h"

namespace letrova {

void registerRenderComponents(ComponentRegistry& registry) {
  registry.registerComponent<Camera>("Camera");
  registry.registerComponent<UiRoot>("UiRoot");
}

}  // namespace letrova
