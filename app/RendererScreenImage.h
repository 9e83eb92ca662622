#pragma once

#include "platform/driver/ScreenImageSource.h"

namespace letrova {

class Renderer;

// The driver's "shot" reads the whole screen image the renderer drew last; "frames-drawn" its count of frames.
class RendererScreenImage final : public ScreenImageSource {
 public:
  explicit RendererScreenImage(Renderer& renderer) : m_renderer(renderer) {}
  std::shared_ptr<gfx::Texture> screenImage() override;
  std::uint64_t framesDrawn() const override;

 private:
  Renderer& m_renderer;
};

}  // namespace letrova
