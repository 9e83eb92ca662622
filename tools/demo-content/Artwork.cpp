/*
 * Draws a picture on a canvas of its own or into a box on another one; both ways start a new
 * DemoRandom from the seed and file name.
 */
#include "tools/demo-content/Artwork.h"

#include <cairo.h>

#include <cmath>

#include "platform/gfx/CairoStateGuard.h"

namespace letrova {

gfx::TexturePtr Artwork::render(std::uint64_t seed) const {
  return render(seed, static_cast<int>(std::lround(width * pixelScale)),
                static_cast<int>(std::lround(height * pixelScale)));
}

gfx::TexturePtr Artwork::render(std::uint64_t seed, int pixelWidth, int pixelHeight) const {
  ArtCanvas canvas(pixelWidth, pixelHeight, width, height);
  DemoRandom random(seed, file);
  draw(canvas, random);
  return canvas.toTexture(file);
}

void Artwork::drawInto(ArtCanvas& canvas, std::uint64_t seed, double x, double y, double boxWidth,
                       double boxHeight) const {
  gfx::CairoStateGuard guard(canvas.cr());
  cairo_translate(canvas.cr(), x, y);
  // Each axis scales on its own, so a box of other proportions stretches the picture: 270 by 540
  // for a 1080 square scales by 0.25 and 0.5.
  cairo_scale(canvas.cr(), boxWidth / width, boxHeight / height);
  DemoRandom random(seed, file);
  draw(canvas, random);
}

}  // namespace letrova
