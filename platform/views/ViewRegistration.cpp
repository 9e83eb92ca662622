/*
 * Ties the view component types to a registry and runs the geometry pass over a node tree, in
 * which hidden text views are skipped.
 */
#include "platform/views/ViewRegistration.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/views/CanvasGroup.h"
#include "platform/views/DropShadowEffect.h"
#include "platform/views/Extrusion.h"
#include "platform/views/GradientEffect.h"
#include "platform/views/ImageView.h"
#include "platform/views/RectClip.h"
#include "platform/views/SoftMask.h"
#include "platform/views/TextView.h"

namespace letrova {

void registerViewComponents(ComponentRegistry& registry) {
  // The names are spelled out apart from the types, so renaming a class leaves its registered name
  // as it was.
  registry.registerComponent<ImageView>("ImageView");
  registry.registerComponent<TextView>("TextView");
  registry.registerComponent<CanvasGroup>("CanvasGroup");
  registry.registerComponent<GradientEffect>("GradientEffect");
  registry.registerComponent<SoftMask>("SoftMask");
  registry.registerComponent<RectClip>("RectClip");
  registry.registerComponent<Extrusion>("Extrusion");
  registry.registerComponent<DropShadowEffect>("DropShadowEffect");
}

void updateViewGeometry(Node& root) {
  for (TextView* text : root.getComponentsInChildren<TextView>()) {
    // A view hidden now keeps its pending changes through this pass.
    if (text->isShown()) text->updateGeometry();
  }
}

}  // namespace letrova
