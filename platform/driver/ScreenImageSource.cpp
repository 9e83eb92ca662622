/*
 * Makes a new image for each call and sets its alpha to opaque.
 */
#include "platform/driver/ScreenImageSource.h"

#include <span>

namespace letrova {

std::shared_ptr<gfx::Texture> BlankScreenImage::screenImage() {
  std::shared_ptr<gfx::Texture> image = gfx::Texture::create(m_width, m_height, "screen");
  const std::span<std::uint8_t> pixels = image->mutablePixels();
  // Starts at byte 3, the alpha of the first pixel, and moves on by the four bytes of a pixel.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return image;
}

}  // namespace letrova
