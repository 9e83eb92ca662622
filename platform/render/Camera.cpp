/*
 * Holds a camera's drawing settings and passes the drawing itself to the scene's renderer. Each
 * setter returns early on an equal value, so only a real change marks the drawing as changed. The
 * renderer is looked up on every call rather than stored, and a scene without one raises
 * SceneError.
 */
#include "platform/render/Camera.h"

#include "platform/render/Renderer.h"
#include "platform/render/UiRoot.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneError.h"

namespace letrova {

namespace {

Renderer& rendererOf(const Camera& camera) {
  Renderer* renderer = Renderer::forScene(camera.scene());
  if (!renderer) throw SceneError("camera '" + camera.node().path() + "': the scene has no renderer");
  return *renderer;
}

}  // namespace

void Camera::setClearMode(CameraClearMode mode) {
  if (mode == m_clearMode) return;
  m_clearMode = mode;
  markDrawingChanged();
}

void Camera::setBackgroundColor(Color color) {
  if (color == m_backgroundColor) return;
  m_backgroundColor = color;
  markDrawingChanged();
}

void Camera::setDepth(int depth) {
  if (depth == m_depth) return;
  m_depth = depth;
  markDrawingChanged();
}

// Leaves the flag of other cameras alone, so several can be main at once; main() then picks one.
void Camera::setIsMain(bool on) {
  if (on == m_isMain) return;
  m_isMain = on;
  markDrawingChanged();
}

std::string Camera::clearModeName() const { return m_clearMode == CameraClearMode::SolidColor ? "SolidColor" : "None"; }

// Matches the exact spelling, case included. An unknown name throws before anything is stored, so
// the old mode stays.
void Camera::setClearModeName(std::string name) {
  if (name == "SolidColor") {
    setClearMode(CameraClearMode::SolidColor);
  } else if (name == "None") {
    setClearMode(CameraClearMode::None);
  } else {
    throw SceneError("camera '" + node().path() + "': unknown clear mode '" + name + "' (expected SolidColor or None)");
  }
}

void Camera::renderNow() { rendererOf(*this).renderCamera(*this); }

// Built afresh on each call from the shown roots, keeping their order; empty when none of them
// draws with this camera.
std::vector<UiRoot*> Camera::roots() const {
  std::vector<UiRoot*> mine;
  for (UiRoot* root : UiRoot::shownRoots(scene())) {
    if (root->drawingCamera() == this) mine.push_back(root);
  }
  return mine;
}

// World and screen coordinates are the same here, so the point comes back unchanged.
Vec2 Camera::worldToScreenPoint(Vec2 world) const { return world; }

gfx::TexturePtr Camera::readPixels(const gfx::PixelRect& rect) const { return rendererOf(*this).readPixels(rect); }

// The first match in the order of the component search wins. Hidden cameras are skipped even when
// flagged, and the result is null when none qualifies.
Camera* Camera::main(const Scene& scene) {
  for (Camera* camera : scene.root().getComponentsInChildren<Camera>()) {
    if (camera->isShown() && camera->isMain()) return camera;
  }
  return nullptr;
}

void Camera::bind(ClassBuilder<Camera>& b) {
  b.property("enabled", &Component::enabled, &Component::setEnabled);
  b.property("clearMode", &Camera::clearModeName, &Camera::setClearModeName);
  b.property("backgroundColor", &Camera::backgroundColor, &Camera::setBackgroundColor);
  b.property("depth", &Camera::depth, &Camera::setDepth);
  b.property("isMain", &Camera::isMain, &Camera::setIsMain);
  b.operation("renderNow", &Camera::renderNow);
}

}  // namespace letrova
