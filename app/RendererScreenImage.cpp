/*
 * Answers the driver from the renderer, taking the rectangle to read from its size at each call.
 */
#include "app/RendererScreenImage.h"

#include "platform/render/Renderer.h"

namespace letrova {

std::shared_ptr<gfx::Texture> RendererScreenImage::screenImage() {
  return m_renderer.readPixels({0, 0, m_renderer.width(), m_renderer.height()});
}

std::uint64_t RendererScreenImage::framesDrawn() const { return m_renderer.frameCount(); }

}  // namespace letrova
