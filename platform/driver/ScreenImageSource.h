#pragma once

#include <cstdint>
#include <memory>

#include "platform/gfx/Texture.h"

namespace letrova {

// Where the driver's "shot" gets the screen image: what the renderer drew in the last frame (the app wires it).
class ScreenImageSource {
 public:
  virtual ~ScreenImageSource() = default;
  // The screen as drawn by the last frame, at the screen size in pixels.
  virtual std::shared_ptr<gfx::Texture> screenImage() = 0;
  // How many frames have drawn the screen image so far (frames in which nothing changed draw nothing).
  virtual std::uint64_t framesDrawn() const = 0;
};

// The screen image while nothing draws: opaque black at the screen size.
class BlankScreenImage final : public ScreenImageSource {
 public:
  BlankScreenImage(int width, int height) : m_width(width), m_height(height) {}
  std::shared_ptr<gfx::Texture> screenImage() override;
  std::uint64_t framesDrawn() const override { return 0; }

 private:
  int m_width;
  int m_height;
};

}  // namespace letrova
