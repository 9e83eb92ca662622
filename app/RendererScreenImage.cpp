#include "app/RendererScreenImage.h"

#include "platform/render/Renderer.h"

namespace letrova {

std::shared_ptr<gfx::Texture> RendererScreenImage::screenImage() { return m_renderer.screen().toTexture("screen"); }

}  // namespace letrova
