#pragma once

// A picture of what a camera draws, with real transparency: the camera renders its roots twice, on opaque black
// and on opaque white, and each pixel's alpha and colour follow from the pair (alpha = 1 + black.red - white.red,
// colour = black / alpha). Pixels that stay transparent black on the black render keep their white-render value;
// a pixel whose alpha comes out 0 is stored as transparent black. The camera's clear mode and background colour
// are restored before it returns.
//
// Call it between frames or in the end-of-frame step, never inside a draw pass: it draws into the screen image,
// which the next frame draws anew.

#include "platform/gfx/PixelRect.h"
#include "platform/gfx/Texture.h"

namespace letrova {

class Camera;

class TransparencyCapture {
 public:
  // The rect (screen pixels, origin bottom-left) of what camera draws, as a new upright texture of its size.
  // Throws SceneError when the scene has no renderer.
  static gfx::TexturePtr capture(Camera& camera, const gfx::PixelRect& rect);

  // The straight-alpha pixel for a sample on black and one on white (8-bit channels).
  static gfx::Rgba8 combine(gfx::Rgba8 onBlack, gfx::Rgba8 onWhite);
};

}  // namespace letrova
