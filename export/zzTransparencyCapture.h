#pragma once

// The transparency capture of a save: the capture camera draws the canvas once over transparency (captureTransparent:
// the same colour and alpha as drawing it on black and on white and combining the pair), and the picture is written as a PNG and handed to the gallery's album "Letrova"; when the
// gallery has stored it, it becomes the last item of the creations list and the private PNG is deleted. Stateless:
// every operation is static.
//
// Pixel rule (getColor): alpha = 1 + black - white, colour = black / alpha; a pixel whose alpha comes out 0 (black
// on black, white on white) is transparent black, never a division by zero. Its fast form, gfx::alphaFromBackdrops,
// serves captures that still draw the pair (captureOverBlackAndWhite).

#include <stdexcept>
#include <string>

#include "platform/geometry/Color.h"
#include "platform/gfx/PixelRect.h"
#include "platform/gfx/Texture.h"

namespace letrova {

class Scene;

class Camera;

// The album did not store a saved picture; the message names the album and where the picture was kept.
class AlbumStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class zzTransparencyCapture {
 public:
  // The album the saved pictures go to.
  static constexpr const char* kAlbum = "Letrova";

  // Renders lCamera (the main camera of scene, the editor's, when null) on black and on white, writes the
  // picture of pRect to pFileName and hands it to the gallery (captureScreenshot). The camera's clear mode and
  // background colour are restored. Throws SceneError without a camera or a renderer, IoError when the file cannot
  // be written.
  static void capture(Scene& scene, const gfx::PixelRect& pRect, const std::string& pFileName, Camera* lCamera);
  // The rect of the screen image as it is now (what the last render drew).
  static gfx::TexturePtr captureView(const gfx::PixelRect& pRect, const Camera& lCamera);
  // 1 + pColorWhenZero - pColorWhenOne: the alpha of one channel seen over black (zero) and over white (one).
  static float getAlpha(float pColorWhenZero, float pColorWhenOne);
  // The straight colour behind one pixel seen over black and over white (see the pixel rule above).
  static Color getColor(Color pColorWhenBlack, Color pColorWhenWhite);
  // Writes lScreenshot as PNG to pFileName (created or truncated), then hands the same PNG to the gallery's album
  // under the file name of pFileName. When the gallery reports a stored path, it becomes the last item of the
  // creations list of scene's controller and pFileName is deleted. When it reports that nothing was stored (the
  // album folder cannot be made or written, the disk is full), pFileName stays and AlbumStoreError is thrown, so the
  // caller keeps the creation and says why. Without the write permission the gallery does not report back and
  // pFileName stays.
  static void captureScreenshot(Scene& scene, const std::string& pFileName, const gfx::TexturePtr& lScreenshot);
};

}  // namespace letrova
