/*
 * Renders one camera over a temporary solid background and returns a rect of the screen image as a
 * texture or as PNG bytes. Each capture builds a guard before it touches the camera, then sets the
 * clear, renders and reads, in that order, since the pixels come from the screen image that the
 * render has just drawn. The guard restores the camera once the result has been made.
 */
#include "platform/render/TransparentCapture.h"

#include "platform/gfx/AlphaFromBackdrops.h"
#include "platform/gfx/Painter.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneError.h"

namespace letrova {

namespace {

// Puts the camera's clear mode and background colour back when the capture ends, however it ends.
class CameraSettingsGuard {
 public:
  // Copies the settings when built, so it must exist before the first setter runs.
  explicit CameraSettingsGuard(Camera& camera)
      : m_camera(camera), m_mode(camera.clearMode()), m_background(camera.backgroundColor()) {}
  CameraSettingsGuard(const CameraSettingsGuard&) = delete;
  CameraSettingsGuard& operator=(const CameraSettingsGuard&) = delete;
  ~CameraSettingsGuard() {
    m_camera.setBackgroundColor(m_background);
    m_camera.setClearMode(m_mode);
  }

 private:
  Camera& m_camera;
  CameraClearMode m_mode;
  Color m_background;
};

}  // namespace

gfx::TexturePtr captureTransparent(Camera& camera, const gfx::PixelRect& rect) {
  CameraSettingsGuard guard(camera);
  camera.setClearMode(CameraClearMode::SolidColor);
  camera.setBackgroundColor(Color{0.0f, 0.0f, 0.0f, 0.0f});
  camera.renderNow();
  return camera.readPixels(rect);
}

std::vector<std::uint8_t> captureTransparentPng(Camera& camera, const gfx::PixelRect& rect, int threads) {
  Renderer* renderer = Renderer::forScene(camera.scene());
  // Checked before the camera is changed or drawn.
  if (!renderer) throw SceneError("camera '" + camera.node().path() + "': the scene has no renderer");
  CameraSettingsGuard guard(camera);
  camera.setClearMode(CameraClearMode::SolidColor);
  camera.setBackgroundColor(Color{0.0f, 0.0f, 0.0f, 0.0f});
  camera.renderNow();
  return renderer->screen().encodePngRect(rect, threads, "capture");
}

gfx::TexturePtr captureOverBlackAndWhite(Camera& camera, const gfx::PixelRect& rect, int threads) {
  CameraSettingsGuard guard(camera);
  camera.setClearMode(CameraClearMode::SolidColor);
  camera.setBackgroundColor(Color{0.0f, 0.0f, 0.0f, 1.0f});
  camera.renderNow();
  // Read now, because the white render draws over the same screen image.
  const gfx::TexturePtr black = camera.readPixels(rect);
  camera.setBackgroundColor(Color{1.0f, 1.0f, 1.0f, 1.0f});
  camera.renderNow();
  const gfx::TexturePtr white = camera.readPixels(rect);
  // Half-transparent red reads (0.5, 0, 0) on black and (1, 0.5, 0.5) on white: the difference of
  // 0.5 gives alpha 0.5, and 0.5 / 0.5 gives full red.
  return gfx::alphaFromBackdrops(*black, *white, {}, threads);
}

}  // namespace letrova
