#pragma once

#include "platform/driver/ScreenImageSource.h"

namespace letrova {

class Renderer;

// The driver's "shot": the renderer's screen image as the last frame (or a capture after it) left it.
class RendererScreenImage final : public ScreenImageSource {
 public:
  explicit RendererScreenImage(const Renderer& renderer) : m_renderer(renderer) {}
  std::shared_ptr<gfx::Texture> screenImage() override;

 private:
  const Renderer& m_renderer;
};

}  // namespace letrova
