#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/gfx/Texture.h"
#include "tools/demo-content/ArtCanvas.h"
#include "tools/demo-content/DemoRandom.h"

namespace letrova {

// One demo picture: its file name, its size, and the routine that draws it in a design space of that size.
// The routine takes its random numbers from the source it is given, which depends only on the seed and the file
// name, so the picture and every thumbnail that shows it agree.
struct Artwork {
  std::string file;  // "bg_peach_sunset.png"
  int width = 0;     // design size, and the pixel size of the full picture
  int height = 0;
  std::function<void(ArtCanvas&, DemoRandom&)> draw;
  double pixelScale = 1.0;  // the full picture's pixels per design unit

  // The full picture: the design size times pixelScale.
  gfx::TexturePtr render(std::uint64_t seed) const;
  // The picture drawn at another pixel size (the whole design space shown).
  gfx::TexturePtr render(std::uint64_t seed, int pixelWidth, int pixelHeight) const;
  // Draws the picture into the box (x, y, boxWidth, boxHeight) of another canvas, in that canvas's units.
  void drawInto(ArtCanvas& canvas, std::uint64_t seed, double x, double y, double boxWidth, double boxHeight) const;
};

}  // namespace letrova
