#pragma once

// A rect of what one camera draws, as a picture with real transparency: the camera draws now on opaque black, then
// on opaque white (renderNow, its clear mode set to a solid colour for the two draws), each draw is read back, and
// colour and alpha come from the pair (gfx::alphaFromBackdrops: where the two agree the pixel is opaque, where they
// differ fully it is clear, transparent black). The camera's clear mode and background colour are what they were
// afterwards, also when a step fails.
//
// Run it where screen reads are valid (between frames or at the end of a frame), inside a CaptureScreen to get
// the reference canvas's size whatever the window's.

#include "platform/gfx/PixelRect.h"
#include "platform/gfx/Texture.h"

namespace letrova {

class Camera;

// rect: x, y its lower-left corner in screen pixels (origin bottom-left). threads: for the combine, as
// gfx::alphaFromBackdrops takes it (0 for a save the user waits for). Throws SceneError when the scene has no
// renderer.
[[nodiscard]] gfx::TexturePtr captureTransparent(Camera& camera, const gfx::PixelRect& rect, int threads = 1);

}  // namespace letrova
