#pragma once

// A rect of what one camera draws, as a picture with real transparency. The camera's clear mode and background
// colour are what they were afterwards, also when a step fails.
//
// captureTransparent draws once, over transparent black, and reads the picture back with its alpha. Every drawing
// operation of the renderer composites OVER its target (Cairo's default; the one SOURCE is the clear), and OVER onto
// transparent black gives exactly the colour and alpha that the black-and-white pair recovers, so a save draws once.
// captureOverBlackAndWhite is that pair: the camera draws on opaque black, then on opaque white, and colour and alpha
// come from the two (gfx::alphaFromBackdrops: where they agree the pixel is opaque, where they differ fully it is
// clear). It stays for a drawing whose look depends on what lies beneath (a blend mode other than OVER, a camera that
// draws over an earlier camera's picture), and as the reference the single draw is tested against.
//
// Run it where screen reads are valid (between frames or at the end of a frame), inside a CaptureScreen to get
// the reference canvas's size whatever the window's.

#include "platform/gfx/PixelRect.h"
#include "platform/gfx/Texture.h"

#include <cstdint>
#include <vector>

namespace letrova {

class Camera;

// rect: x, y its lower-left corner in screen pixels (origin bottom-left). Throws SceneError when the scene has no
// renderer.
[[nodiscard]] gfx::TexturePtr captureTransparent(Camera& camera, const gfx::PixelRect& rect);

// The same drawn once and encoded as a PNG straight from the screen image (no texture in between); the file decodes
// to captureTransparent's pixels. threads: as gfx::Texture::encodePng takes them.
[[nodiscard]] std::vector<std::uint8_t> captureTransparentPng(Camera& camera, const gfx::PixelRect& rect,
                                                              int threads = 0);

// The same from two opaque draws; threads: for the combine, as gfx::alphaFromBackdrops takes it.
[[nodiscard]] gfx::TexturePtr captureOverBlackAndWhite(Camera& camera, const gfx::PixelRect& rect, int threads = 1);

}  // namespace letrova
