/*
 * Draws the square pictures that fill the letters of a text, one routine per pattern, and lists
 * them with their file names. A routine covers the whole square with a ground first and then
 * paints its motif over it in layers, so the order of the fills decides what is seen. Path and
 * source colour are state of the shared cairo context: a fill uses the source set last and empties
 * the path. Routines that scatter shapes take positions, sizes and colours from the DemoRandom
 * they are given.
 */
#include "tools/demo-content/Patterns.h"

#include <cairo.h>

#include <cmath>
#include <numbers>

#include "platform/gfx/CairoStateGuard.h"
#include "tools/demo-content/ArtShapes.h"

namespace letrova {
namespace {

using S = ArtShapes;
// Several motifs are laid out in fixed numbers, such as eight steps of 64 for 512 units, so a
// larger size alone would leave parts of the square without motif.
constexpr double kPatternSize = Patterns::kSize;

// Fills with the source the caller has set. The path has to be empty on entry, or what is left in
// it gets filled too.
void fillAll(cairo_t* cr) {
  cairo_rectangle(cr, 0.0, 0.0, kPatternSize, kPatternSize);
  cairo_fill(cr);
}

void rainbowStripes(ArtCanvas& canvas, DemoRandom&) {
  cairo_t* cr = canvas.cr();
  const std::uint32_t colours[] = {0xFF595E, 0xFF924C, 0xFFCA3A, 0x8AC926, 0x1982C4, 0x6A4C93};
  // A ground under the stripes, so that no seam between two of them lets the letters' background through.
  S::setColor(cr, colours[0]);
  cairo_paint(cr);
  gfx::CairoStateGuard guard(cr);
  cairo_translate(cr, kPatternSize / 2, kPatternSize / 2);
  cairo_rotate(cr, -std::numbers::pi / 4);
  int k = 0;
  // The square's half diagonal is about 362, so stripes from -420 to 420 still reach the corners
  // after the turn. Twenty stripes fit, the last starting at 416. They are 45 wide at a step of
  // 44, and the one unit of overlap hides the seams.
  for (double x = -420; x < 420; x += 44, ++k) {
    cairo_rectangle(cr, x, -420, 45, 840);
    S::setColor(cr, colours[k % 6]);
    cairo_fill(cr);
  }
}

void goldGlitter(ArtCanvas& canvas, DemoRandom& random) {
  cairo_t* cr = canvas.cr();
  S::setLinear(cr, 0, 0, kPatternSize, kPatternSize,
               {{0.0, 0xB8860B}, {0.35, 0xFFD86B}, {0.65, 0xD4A017}, {1.0, 0xFFE9A8}});
  fillAll(cr);
  const std::uint32_t specks[] = {0xFFF6D5, 0xFFE08A, 0x9C6B00, 0xFFFFFF};
  // The numbers come from one running sequence, so a draw added or removed here also moves the
  // later specks and the sparkles.
  for (int i = 0; i < 1400; ++i) {
    S::circle(cr, random.uniform(0, kPatternSize), random.uniform(0, kPatternSize), random.uniform(0.8, 2.6));
    S::setColor(cr, specks[random.below(4)], random.uniform(0.4, 0.95));
    cairo_fill(cr);
  }
  for (int i = 0; i < 26; ++i) {
    S::sparkle(cr, random.uniform(10, kPatternSize - 10), random.uniform(10, kPatternSize - 10), random.uniform(6, 14));
    S::setColor(cr, 0xFFFFFF, 0.9);
    cairo_fill(cr);
  }
}

void polkaPop(ArtCanvas& canvas, DemoRandom&) {
  cairo_t* cr = canvas.cr();
  S::setColor(cr, 0xFF4F8B);
  fillAll(cr);
  const double step = 64;
  // Nine rows and columns are needed because the ninth lies at 8 * 64 = 512, where half of an edge
  // dot still shows. Odd rows shift by 32, which puts a row's small dots right above the large
  // dots of the next row.
  for (int row = 0; row <= 8; ++row) {
    for (int column = 0; column <= 8; ++column) {
      const double x = column * step + (row % 2 ? step / 2 : 0);
      S::circle(cr, x, row * step, 15);
      S::setColor(cr, 0xFFFFFF);
      cairo_fill(cr);
      S::circle(cr, x + step / 2, row * step + step / 2, 5);
      S::setColor(cr, 0xFFE066);
      cairo_fill(cr);
    }
  }
}

void leopard(ArtCanvas& canvas, DemoRandom& random) {
  cairo_t* cr = canvas.cr();
  S::setLinear(cr, 0, 0, kPatternSize, kPatternSize, {{0.0, 0xF0C27B}, {1.0, 0xDDA15E}});
  fillAll(cr);
  const int cells = 6;
  const double cell = kPatternSize / cells;
  for (int row = 0; row < cells; ++row) {
    for (int column = 0; column < cells; ++column) {
      const double x = (column + (row % 2 ? 0.5 : 0.0) + random.uniform(0.35, 0.65)) * cell;
      const double y = (row + random.uniform(0.35, 0.65)) * cell;
      const double rx = random.uniform(24, 32);
      const double ry = random.uniform(20, 27);
      const double tilt = random.uniform(0, 2 * std::numbers::pi);
      S::ellipse(cr, x, y, rx * 0.8, ry * 0.8, tilt * 180 / std::numbers::pi);
      S::setColor(cr, 0xB5702F);
      cairo_fill(cr);
      // A rosette: a broken ring of dark blots around the darker middle.
      const int blots = 6 + static_cast<int>(random.below(3));
      // With six blots they stand 60 degrees apart, moved by up to 9 degrees either way. About one
      // in seven is left out, which breaks the ring. The added 90 degrees lays a blot along the
      // ring instead of across it.
      for (int b = 0; b < blots; ++b) {
        if (random.chance(0.15)) continue;
        const double a = tilt + (b + random.uniform(-0.15, 0.15)) * 2 * std::numbers::pi / blots;
        S::ellipse(cr, x + rx * std::cos(a), y + ry * std::sin(a), random.uniform(9, 13), random.uniform(6, 8),
                   a * 180 / std::numbers::pi + 90);
      }
      S::setColor(cr, 0x2E1A0E);
      cairo_fill(cr);
    }
  }
  for (int i = 0; i < 40; ++i) {
    S::circle(cr, random.uniform(0, kPatternSize), random.uniform(0, kPatternSize), random.uniform(3, 6));
    S::setColor(cr, 0x2E1A0E);
    cairo_fill(cr);
  }
}

void galaxy(ArtCanvas& canvas, DemoRandom& random) {
  cairo_t* cr = canvas.cr();
  S::setColor(cr, 0x120A33);
  fillAll(cr);
  const std::uint32_t clouds[] = {0xC13584, 0x5851DB, 0x2EC4B6, 0xF77737};
  for (int i = 0; i < 9; ++i) {
    const double x = random.uniform(0, kPatternSize);
    const double y = random.uniform(0, kPatternSize);
    const double r = random.uniform(90, 220);
    // The outer stop has alpha 0, and cairo continues it beyond r, so filling the whole square
    // adds a soft glow without a rim.
    S::setRadial(cr, x, y, 0, r, {{0.0, clouds[random.below(4)], 0.55}, {1.0, 0x120A33, 0.0}});
    fillAll(cr);
  }
  for (int i = 0; i < 260; ++i) {
    S::circle(cr, random.uniform(0, kPatternSize), random.uniform(0, kPatternSize), random.uniform(0.6, 2.2));
    S::setColor(cr, 0xFFFFFF, random.uniform(0.4, 1.0));
    cairo_fill(cr);
  }
  for (int i = 0; i < 10; ++i) {
    S::sparkle(cr, random.uniform(0, kPatternSize), random.uniform(0, kPatternSize), random.uniform(6, 12));
    S::setColor(cr, 0xFFFFFF);
    cairo_fill(cr);
  }
}

void watercolor(ArtCanvas& canvas, DemoRandom& random) {
  cairo_t* cr = canvas.cr();
  S::setColor(cr, 0xFFFBF5);
  fillAll(cr);
  const std::uint32_t colours[] = {0xFFADAD, 0xFFD6A5, 0xFDFFB6, 0xCAFFBF, 0x9BF6FF, 0xA0C4FF, 0xBDB2FF, 0xFFC6FF};
  for (int i = 0; i < 60; ++i) {
    const double x = random.uniform(0, kPatternSize);
    const double y = random.uniform(0, kPatternSize);
    const double r = random.uniform(40, 110);
    const std::uint32_t c = colours[random.below(8)];
    S::circle(cr, x, y, r);
    // At alpha 0.35 overlaps deepen step by step: two layers cover about 58 percent of the ground,
    // three about 73.
    S::setColor(cr, c, 0.35);
    cairo_fill(cr);
  }
}

void gingham(ArtCanvas& canvas, DemoRandom&) {
  cairo_t* cr = canvas.cr();
  S::setColor(cr, 0xFFFFFF);
  fillAll(cr);
  // A band is half a step wide, so bands and gaps are both 32 units and eight steps span the 512.
  const double step = 64;
  for (int i = 0; i < 8; ++i) {
    cairo_rectangle(cr, i * step, 0, step / 2, kPatternSize);
    cairo_rectangle(cr, 0, i * step, kPatternSize, step / 2);
  }
  // Where the bands cross the paint adds up, which is what makes it gingham.
  S::setColor(cr, 0xE63946, 0.45);
  for (int i = 0; i < 8; ++i) {
    cairo_rectangle(cr, i * step, 0, step / 2, kPatternSize);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, i * step, kPatternSize, step / 2);
    cairo_fill(cr);
  }
}

void oceanWaves(ArtCanvas& canvas, DemoRandom&) {
  cairo_t* cr = canvas.cr();
  const std::uint32_t colours[] = {0x03045E, 0x023E8A, 0x0077B6, 0x0096C7, 0x00B4D8, 0x48CAE4, 0x90E0EF, 0xCAF0F8};
  // The first band starts above the top edge, so that its wave leaves no gap there.
  for (int band = 0; band < 18; ++band) {
    const double base = (band - 1) * 32.0;
    cairo_new_path(cr);
    // The shape runs from the wave down to the bottom edge, so a later band covers the lower part
    // of the earlier ones and only a strip of each stays visible. The bands therefore have to be
    // drawn from top to bottom.
    cairo_move_to(cr, 0, kPatternSize);
    for (int x = 0; x <= kPatternSize; x += 8) {
      cairo_line_to(cr, x, base + 12 * std::sin(x * 2 * std::numbers::pi / 128.0 + band * 0.9));
    }
    cairo_line_to(cr, kPatternSize, kPatternSize);
    cairo_close_path(cr);
    // Walks through the eight colours and back without repeating either end: bands 0 to 7 take 0
    // to 7, band 8 takes 6, band 13 takes 1 and band 14 starts again at 0.
    S::setColor(cr, colours[band % 14 < 8 ? band % 14 : 14 - band % 14]);
    cairo_fill(cr);
  }
}

}  // namespace

std::vector<Artwork> Patterns::all() {
  // The file name also feeds the random source, so renaming a scattered pattern changes its
  // picture.
  const int size = static_cast<int>(kPatternSize);
  return {
      {"pattern_rainbow_stripes.png", size, size, rainbowStripes},
      {"pattern_gold_glitter.png", size, size, goldGlitter},
      {"pattern_polka_pop.png", size, size, polkaPop},
      {"pattern_leopard.png", size, size, leopard},
      {"pattern_galaxy.png", size, size, galaxy},
      {"pattern_watercolor.png", size, size, watercolor},
      {"pattern_gingham.png", size, size, gingham},
      {"pattern_ocean_waves.png", size, size, oceanWaves},
  };
}

}  // namespace letrova
