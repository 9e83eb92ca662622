#pragma once

// A UI root: the node it sits on and everything below it are drawn by one camera, its drawing camera, which can be
// switched at run time (a capture draws the canvas through its own camera for a moment). A root that names no
// camera is drawn by the main camera; with no main camera either, the renderer draws it itself after the cameras.
// A root inside another root's subtree is drawn on its own: it takes the enclosing root's drawing camera when it
// names none, and the alpha of the canvas groups above it, but not the enclosing soft masks.

#include <vector>

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace letrova {

class Camera;
class Scene;

class UiRoot : public Component {
 public:
  // The drawing camera; none means the main camera.
  Ref<Camera> camera;
  // Drawing order among the roots of one camera: lower first, equal ones in tree order.
  int sortingOrder = 0;

  // The camera that draws this root now, or nullptr when neither it nor an enclosing root names one and there is
  // no main camera.
  Camera* drawingCamera() const;
  // The same, given the scene's main camera (Camera::main), for walks over many roots that look it up once.
  Camera* drawingCamera(Camera* mainCamera) const;
  // Screen pixels per canvas unit (for gestures that turn pixel deltas into canvas units).
  float scaleFactor() const;

  // Every shown root of the scene, in drawing order for one camera (sorting order, then tree order).
  static std::vector<UiRoot*> shownRoots(const Scene& scene);

  static void bind(ClassBuilder<UiRoot>& b);
};

}  // namespace letrova
