#pragma once

// A screen of its own for a capture, independent of the window's size. For as long as a CaptureScreen lives, the
// scene is mapped to a screen of the scene's reference size x scale pixels (the whole reference canvas, its scale
// factor `scale`)
// and the renderer draws into an image of that size: Camera::renderNow draws there, Camera::readPixels reads from
// there, and world positions are pixels of it. Text is laid out anew at that scale when drawn, so it stays sharp,
// and pictures are drawn from their own pixels at the larger size. When it ends, the window's screen image, canvas
// size and scale come back untouched; the next frame is drawn as if nothing happened.
//
// Open it between frames or in the end-of-frame step, never inside a draw pass. One at a time per renderer.

#include <memory>

#include "platform/geometry/Geometry.h"

namespace letrova {

namespace gfx {
class Painter;
}

class Renderer;

class CaptureScreen {
 public:
  // Throws gfx::GfxError for a size that is not positive or too large, SceneError when one is open already.
  CaptureScreen(Renderer& renderer, float scale);
  ~CaptureScreen();
  CaptureScreen(const CaptureScreen&) = delete;
  CaptureScreen& operator=(const CaptureScreen&) = delete;

  int width() const;
  int height() const;

 private:
  Renderer& m_renderer;
  Vec2 m_savedCanvas;
  float m_savedScale = 1.0f;
  std::unique_ptr<gfx::Painter> m_savedScreen;
};

}  // namespace letrova
