#pragma once

// A rect of what one camera draws, as a one-page vector PDF through Cairo's PDF surface: text as text with its
// fonts embedded (subset), pictures at their full resolution, and what has no vector form (a blurred shadow) as a
// picture of one pixel per screen pixel (see gfx::Painter::onVectorSurface). The camera's clear colour is left out:
// what the canvas does not cover stays transparent, as in the transparency capture.
//
// The page: the rect at pixelsPerInch (a screen pixel is 72 / pixelsPerInch points), or a paper size with the
// rect centred on it (scaled down to fit when it is larger). Run it where screen reads are valid, inside a
// CaptureScreen, as captureTransparent.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/PixelRect.h"

namespace letrova {

class Camera;

enum class PaperSize { Canvas, A4, Letter };

struct VectorPage {
  PaperSize paper = PaperSize::Canvas;
  double pixelsPerInch = 300.0;
  std::string title;  // the document's title in its metadata (empty: none)
};

// Throws gfx::GfxError when Cairo cannot make the page, SceneError for an empty rect.
[[nodiscard]] std::vector<std::uint8_t> captureVector(const Camera& camera, const gfx::PixelRect& rect,
                                                      const VectorPage& page);

// Sets paper to the paper size named ("A4", "Letter", in any case); false for another name.
bool paperSizeFromName(const std::string& name, PaperSize& paper);

}  // namespace letrova
