/*
 * Decides which camera draws a UI root and in what order the shown roots are drawn. The camera is
 * looked up from the root outwards through its enclosing roots, with the main camera as the last
 * resort.
 */
#include "platform/render/UiRoot.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace letrova {

Camera* UiRoot::drawingCamera() const { return drawingCamera(Camera::main(scene())); }

Camera* UiRoot::drawingCamera(Camera* mainCamera) const {
  if (Camera* own = camera.get()) return own;
  for (const Node* above = node().parent(); above; above = above->parent()) {
    // Hidden outer roots are passed over. The nearest shown one settles the answer, since its own
    // call continues the walk upwards from there.
    if (const UiRoot* outer = above->getComponent<UiRoot>(); outer && outer->isShown()) {
      return outer->drawingCamera(mainCamera);
    }
  }
  return mainCamera;
}

float UiRoot::scaleFactor() const { return scene().scaleFactor(); }

std::vector<UiRoot*> UiRoot::shownRoots(const Scene& scene) {
  std::vector<UiRoot*> roots;
  for (UiRoot* root : scene.root().getComponentsInChildren<UiRoot>()) {
    if (root->isShown()) roots.push_back(root);
  }
  // The sort must be stable: roots with orders 1, 0, 1 come out as the second, the first, the
  // third, so equal orders keep the order they were collected in.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const UiRoot* a, const UiRoot* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

void UiRoot::bind(ClassBuilder<UiRoot>& b) {
  b.property("enabled", &Component::enabled, &Component::setEnabled);
  b.field("camera", &UiRoot::camera);
  b.field("sortingOrder", &UiRoot::sortingOrder);
}

}  // namespace letrova
