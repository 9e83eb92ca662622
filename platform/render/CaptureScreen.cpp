/*
 * Gives the renderer a capture-sized image and the scene a matching canvas on construction, and
 * puts the saved ones back on destruction. The steps that can refuse a size come before the scene
 * is changed, and the capturing flag is set last. The renderer must outlive this object, because
 * the destructor calls into it.
 */
#include "platform/render/CaptureScreen.h"

#include <cmath>

#include "platform/gfx/GfxError.h"
#include "platform/gfx/Painter.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneError.h"

namespace letrova {

namespace {

// The image size for a reference canvas at scale; GfxError when it cannot be a picture.
int pixelsAlong(float units, float scale, const char* axis) {
  const float pixels = std::round(units * scale);
  // The negated comparison refuses NaN as well; 0.4 rounds to 0 and is refused, while 0.6 rounds
  // to 1 and passes.
  if (!(pixels >= 1.0f) || pixels > 32768.0f) {
    throw gfx::GfxError(std::string("capture screen: ") + axis + " of " + std::to_string(units) + " units at scale " +
                        std::to_string(scale) + " is not a usable picture size");
  }
  return static_cast<int>(pixels);
}

}  // namespace

CaptureScreen::CaptureScreen(Renderer& renderer, float scale) : m_renderer(renderer) {
  if (renderer.capturing()) throw SceneError("capture screen: a capture screen is open already");
  const Vec2 referenceSize = renderer.scene().referenceSize();
  const int width = pixelsAlong(referenceSize.x, scale, "the width");
  const int height = pixelsAlong(referenceSize.y, scale, "the height");
  // Allocated before the scene is touched: when this throws, the destructor does not run, so
  // nothing may need restoring yet.
  auto image = std::make_unique<gfx::Painter>(width, height);
  Scene& scene = renderer.scene();
  m_savedCanvas = scene.canvasSize();
  m_savedScale = scene.scaleFactor();
  scene.setCanvas(referenceSize, scale);
  m_savedScreen = renderer.exchangeScreen(std::move(image));
  renderer.m_capturing = true;
}

CaptureScreen::~CaptureScreen() {
  m_renderer.exchangeScreen(std::move(m_savedScreen));
  m_renderer.scene().setCanvas(m_savedCanvas, m_savedScale);
  m_renderer.m_capturing = false;
}

int CaptureScreen::width() const { return m_renderer.width(); }

int CaptureScreen::height() const { return m_renderer.height(); }

}  // namespace letrova
