/*
 * Recovers transparency by drawing the same camera over black and then over white and comparing
 * the two readbacks byte by byte. The capture holds the camera's clear settings in a guard just
 * for the two draws, then writes each combined pixel into the white picture and returns that one.
 * Both draws must show the same scene state, since a difference between them is read as
 * transparency.
 */
#include "platform/render/TransparencyCapture.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"

namespace letrova {

namespace {

// Clamping comes first because a colour divided by a small alpha can exceed 1 and would wrap in
// the byte.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Puts the camera's clear settings back whatever happens in between.
class ClearSettingsGuard {
 public:
  explicit ClearSettingsGuard(Camera& camera)
      : m_camera(camera), m_mode(camera.clearMode()), m_color(camera.backgroundColor()) {}
  ~ClearSettingsGuard() {
    m_camera.setClearMode(m_mode);
    m_camera.setBackgroundColor(m_color);
  }
  ClearSettingsGuard(const ClearSettingsGuard&) = delete;
  ClearSettingsGuard& operator=(const ClearSettingsGuard&) = delete;

 private:
  Camera& m_camera;
  CameraClearMode m_mode;
  Color m_color;
};

}  // namespace

// Half-covering red reads (128, 0, 0) on black and (255, 127, 127) on white: alpha is 1 + (128 -
// 255) / 255 = 0.502, red is 128 / 255 / 0.502 = 1, and the result is (255, 0, 0, 128).
gfx::Rgba8 TransparencyCapture::combine(gfx::Rgba8 onBlack, gfx::Rgba8 onWhite) {
  const float alpha = 1.0f + (static_cast<float>(onBlack.r) - static_cast<float>(onWhite.r)) / 255.0f;
  // Alpha 0 would divide by zero: nothing covers the pixel, so it is transparent black.
  if (alpha <= 0.5f / 255.0f) return {0, 0, 0, 0};
  const auto channel = [alpha](std::uint8_t v) { return toByte(static_cast<float>(v) / 255.0f / alpha); };
  return {channel(onBlack.r), channel(onBlack.g), channel(onBlack.b), toByte(alpha)};
}

gfx::TexturePtr TransparencyCapture::capture(Camera& camera, const gfx::PixelRect& rect) {
  gfx::TexturePtr black;
  gfx::TexturePtr white;
  {
    ClearSettingsGuard guard(camera);
    camera.setClearMode(CameraClearMode::SolidColor);
    camera.setBackgroundColor(Color::black());
    camera.renderNow();
    black = camera.readPixels(rect);
    camera.setBackgroundColor(Color::white());
    camera.renderNow();
    white = camera.readPixels(rect);
  }
  const auto b = black->pixels();
  auto w = white->mutablePixels();
  for (std::size_t i = 0; i + 3 < w.size(); i += 4) {
    const gfx::Rgba8 onBlack{b[i], b[i + 1], b[i + 2], b[i + 3]};
    if (onBlack == gfx::Rgba8{0, 0, 0, 0}) continue;
    const gfx::Rgba8 out = combine(onBlack, {w[i], w[i + 1], w[i + 2], w[i + 3]});
    w[i] = out.r;
    w[i + 1] = out.g;
    w[i + 2] = out.b;
    w[i + 3] = out.a;
  }
  white->markChanged();
  return white;
}

}  // namespace letrova
