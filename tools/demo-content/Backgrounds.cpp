/*
 * Paints square scenes in a 1080-unit design space and lists them as Artwork records. Each scene
 * routine first covers the whole square, then adds its layers from back to front, so the order of
 * the calls decides what hides what. The landscapes share the helpers for hills, mountains, stars
 * and moon. A scene takes its random numbers one after another from a single source, so adding or
 * removing a draw changes the later ones in that scene.
 */
#include "tools/demo-content/Backgrounds.h"

#include <cairo.h>

#include <cmath>
#include <numbers>

#include "platform/gfx/CairoStateGuard.h"
#include "tools/demo-content/ArtShapes.h"

namespace letrova {
namespace {

using S = ArtShapes;
constexpr double kSize = Backgrounds::kSize;
constexpr double kPixelScale = Backgrounds::kPixelScale;

// Paints with whatever source is current, so the colour or gradient has to be set first.
void fillAll(cairo_t* cr) {
  cairo_rectangle(cr, 0.0, 0.0, kSize, kSize);
  cairo_fill(cr);
}

// A band of ground from the left edge to the right edge whose top follows a gentle wave around y = top.
void hill(cairo_t* cr, double top, double swell, double phase, std::uint32_t rgb) {
  // The outline starts in the bottom left corner, follows the wave to the right edge and closes
  // along the bottom, so the ground is solid below the wave.
  cairo_new_path(cr);
  cairo_move_to(cr, 0.0, kSize);
  cairo_line_to(cr, 0.0, top + swell * std::sin(phase));
  const int steps = 6;
  // Six curves of 180 units each; one ends where the next begins, so the top edge has no gaps.
  for (int i = 0; i < steps; ++i) {
    const double x0 = kSize * i / steps;
    const double x1 = kSize * (i + 1) / steps;
    const double y1 = top + swell * std::sin(phase + (i + 1) * 1.3);
    // The control points take the wave half a step on and lift it by 0.6 of the swell, which
    // rounds the crests. With top 640, swell 50 and phase 0, the first curve starts at 640, is
    // pulled towards about 640.3 and ends near 688.2.
    const double yc = top + swell * std::sin(phase + (i + 0.5) * 1.3) - swell * 0.6;
    cairo_curve_to(cr, x0 + (x1 - x0) * 0.35, yc, x0 + (x1 - x0) * 0.65, yc, x1, y1);
  }
  cairo_line_to(cr, kSize, kSize);
  cairo_close_path(cr);
  S::setColor(cr, rgb);
  cairo_fill(cr);
}

// A mountain range: peaks at the given x positions and heights, joined by valleys, down to the bottom edge.
void range(cairo_t* cr, std::initializer_list<std::pair<double, double>> peaks, double valley, std::uint32_t rgb,
           bool snow) {
  cairo_new_path(cr);
  cairo_move_to(cr, 0.0, kSize);
  cairo_line_to(cr, 0.0, valley);
  for (const auto& [x, y] : peaks) {
    // Each mountain is a triangle 300 wide at the valley line. Callers list the peaks from left to
    // right more than 300 apart, so the feet do not overlap; feet beyond the canvas are cut off.
    cairo_line_to(cr, x - 150.0, valley);
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x + 150.0, valley);
  }
  cairo_line_to(cr, kSize, valley);
  cairo_line_to(cr, kSize, kSize);
  cairo_close_path(cr);
  S::setColor(cr, rgb);
  cairo_fill(cr);
  if (!snow) return;
  for (const auto& [x, y] : peaks) {
    const double depth = (valley - y) * 0.28;
    // Similar triangles give the width of the slope at the depth of the snow. Peak 300 over valley
    // 700 gives depth 112 and half 150 * 112 / 400 = 42, and 42 comes out for other heights too.
    // The peak must not lie level with the valley, which would divide by zero.
    const double half = 150.0 * depth / (valley - y);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + half, y + depth);
    // The outer corners sit on the slopes; the three points between them vary in depth to give the
    // snow a ragged lower edge.
    cairo_line_to(cr, x + half * 0.45, y + depth * 0.8);
    cairo_line_to(cr, x, y + depth * 1.05);
    cairo_line_to(cr, x - half * 0.4, y + depth * 0.78);
    cairo_line_to(cr, x - half, y + depth);
    cairo_close_path(cr);
    S::setColor(cr, 0xF4F1FF, 0.92);
    cairo_fill(cr);
  }
}

// Scatters count dots above bottom, then one larger sparkle for every 40 of them: 120 dots bring 3
// and fewer than 40 bring none.
void stars(cairo_t* cr, DemoRandom& random, int count, double bottom) {
  for (int i = 0; i < count; ++i) {
    const double x = random.uniform(0.0, kSize);
    const double y = random.uniform(0.0, bottom);
    const double r = random.uniform(0.8, 2.8);
    S::circle(cr, x, y, r);
    S::setColor(cr, 0xFFFFFF, random.uniform(0.35, 0.95));
    cairo_fill(cr);
  }
  for (int i = 0; i < count / 40; ++i) {
    // Sparkles are at most 16 in radius and keep 60 from the side edges, so those edges cut none
    // off.
    S::sparkle(cr, random.uniform(60.0, kSize - 60.0), random.uniform(40.0, bottom), random.uniform(9.0, 16.0));
    S::setColor(cr, 0xFFF6D5, 0.9);
    cairo_fill(cr);
  }
}

// A crescent moon with a soft glow: the disc with a second, offset disc cut out of it.
void crescent(cairo_t* cr, double cx, double cy, double r) {
  // The glow goes first, so that the moon lies on top of it; it fades out exactly at the rim of
  // its circle.
  S::setRadial(cr, cx, cy, r * 0.8, r * 2.6, {{0.0, 0xFFF4C9, 0.3}, {1.0, 0xFFF4C9, 0.0}});
  S::circle(cr, cx, cy, r * 2.6);
  cairo_fill(cr);
  // The cut happens in a separate group. Clearing straight on the canvas would also erase the sky
  // and the glow behind the moon.
  cairo_push_group(cr);
  S::circle(cr, cx, cy, r);
  S::setColor(cr, 0xFFF1BA);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  // The cutting disc is centred about 0.515 r up and to the right, which leaves a crescent 1 -
  // (0.86 - 0.515) = 0.655 r thick at its widest, on the lower left.
  S::circle(cr, cx + r * 0.45, cy - r * 0.25, r * 0.86);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
}

void peachSunset(ArtCanvas& canvas, DemoRandom& random) {
  cairo_t* cr = canvas.cr();
  S::setLinear(cr, 0, 0, 0, kSize, {{0.0, 0x6A4C9C}, {0.45, 0xE47A9A}, {0.78, 0xFFB38A}, {1.0, 0xFFE0B0}});
  fillAll(cr);
  // The last stop is transparent, so filling the whole square leaves the sky unchanged beyond 460
  // units from the sun.
  S::setRadial(cr, 540, 780, 0, 460, {{0.0, 0xFFF3C4, 0.9}, {0.35, 0xFFD9A0, 0.45}, {1.0, 0xFFC090, 0.0}});
  fillAll(cr);
  S::circle(cr, 540, 780, 120);
  S::setColor(cr, 0xFFF4CC, 0.95);
  cairo_fill(cr);
  for (int i = 0; i < 7; ++i) {
    const double y = random.uniform(180.0, 640.0);
    S::ellipse(cr, random.uniform(80.0, 1000.0), y, random.uniform(110.0, 240.0), random.uniform(8.0, 16.0));
    S::setColor(cr, 0xFFFFFF, random.uniform(0.12, 0.28));
    cairo_fill(cr);
  }
}

void oceanBreeze(ArtCanvas& canvas, DemoRandom& random) {
  cairo_t* cr = canvas.cr();
  S::setLinear(cr, 0, 0, kSize, kSize, {{0.0, 0x43CEA2}, {1.0, 0x185A9D}});
  fillAll(cr);
  // Every band reaches down to the bottom edge, so the layers add up: below the sixth, white
  // covers 1 - 0.94^6, about 31 percent. Bands start 80 apart and swing by 18, so their edges do
  // not cross.
  for (int band = 0; band < 6; ++band) {
    const double base = 620.0 + band * 80.0;
    const double phase = random.uniform(0.0, 6.28);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, base);
    // Steps of 20 land exactly on 1080, so the wave meets the right edge.
    for (int x = 0; x <= kSize; x += 20) {
      cairo_line_to(cr, x, base + 18.0 * std::sin(phase + x / 90.0));
    }
    cairo_line_to(cr, kSize, kSize);
    cairo_line_to(cr, 0, kSize);
    cairo_close_path(cr);
    S::setColor(cr, 0xFFFFFF, 0.06);
    cairo_fill(cr);
  }
  for (int i = 0; i < 14; ++i) {
    S::circle(cr, random.uniform(0, kSize), random.uniform(0, 560), random.uniform(20, 70));
    S::setColor(cr, 0xFFFFFF, random.uniform(0.05, 0.12));
    cairo_fill(cr);
  }
}

void mintCream(ArtCanvas& canvas, DemoRandom& random) {
  cairo_t* cr = canvas.cr();
  S::setRadial(cr, 540, 480, 0, 820, {{0.0, 0xFFFDF5}, {0.55, 0xD8F3E6}, {1.0, 0x9ED9C6}});
  fillAll(cr);
  for (int i = 0; i < 9; ++i) {
    const double x = random.uniform(0, kSize);
    const double y = random.uniform(0, kSize);
    const double r = random.uniform(90, 260);
    // The gradient ends where the circle does, so the patch melts away without a visible rim.
    S::setRadial(cr, x, y, 0, r, {{0.0, 0xFFFFFF, 0.35}, {1.0, 0xFFFFFF, 0.0}});
    S::circle(cr, x, y, r);
    cairo_fill(cr);
  }
}

void blushDots(ArtCanvas& canvas, DemoRandom&) {
  cairo_t* cr = canvas.cr();
  S::setLinear(cr, 0, 0, 0, kSize, {{0.0, 0xFBE0E6}, {1.0, 0xF4C2CE}});
  fillAll(cr);
  const double step = 90.0;
  // Runs to row and column 12, at 1080, so that dots cut by the far edges are drawn as they are at
  // 0. Odd rows shift by 45, half a step.
  for (int row = 0; row * step < kSize + step; ++row) {
    for (int column = 0; column * step < kSize + step; ++column) {
      const double x = column * step + (row % 2 == 0 ? 0.0 : step / 2.0);
      const double y = row * step;
      S::circle(cr, x, y, 15.0);
      S::setColor(cr, 0xFFFFFF, 0.6);
      cairo_fill(cr);
    }
  }
}

void confetti(ArtCanvas& canvas, DemoRandom& random) {
  cairo_t* cr = canvas.cr();
  S::setColor(cr, 0xFFF8EC);
  fillAll(cr);
  const std::uint32_t colours[] = {0xFF6B6B, 0xFFD93D, 0x6BCB77, 0x4D96FF, 0xC77DFF, 0xFF9F1C};
  for (int i = 0; i < 150; ++i) {
    // Centres may lie 20 units outside the canvas, so some pieces are cut by the edges and the
    // pattern seems to run on.
    const double x = random.uniform(-20, kSize + 20);
    const double y = random.uniform(-20, kSize + 20);
    S::setColor(cr, colours[random.below(6)], 0.9);
    gfx::CairoStateGuard guard(cr);
    // Moves the origin to the piece, so that it turns about its own middle. The guard is made anew
    // for each piece; otherwise these moves would pile up.
    cairo_translate(cr, x, y);
    cairo_rotate(cr, random.uniform(0, std::numbers::pi));
    switch (random.below(3)) {
      case 0:
        S::roundedRect(cr, -6, -15, 12, 30, 4);
        break;
      case 1:
        S::circle(cr, 0, 0, random.uniform(5, 10));
        break;
      default:
        S::star(cr, 0, 0, 12, 5, 5);
        break;
    }
    cairo_fill(cr);
  }
}

void lavenderHearts(ArtCanvas& canvas, DemoRandom& random) {
  cairo_t* cr = canvas.cr();
  S::setLinear(cr, 0, 0, 0, kSize, {{0.0, 0xEEE6FF}, {1.0, 0xD5C4F4}});
  fillAll(cr);
  const int cells = 6;
  const double cell = kSize / cells;
  for (int row = 0; row < cells; ++row) {
    for (int column = 0; column < cells; ++column) {
      // One heart per 180-unit cell, with its centre kept in the middle 60 percent, gives an
      // irregular but even spread: neighbours in a row are at least 72 apart across.
      const double x = (column + random.uniform(0.2, 0.8)) * cell;
      const double y = (row + random.uniform(0.2, 0.8)) * cell;
      S::heart(cr, x, y, random.uniform(36, 92), random.uniform(-25, 25));
      S::setColor(cr, random.chance(0.5) ? 0xFFFFFF : 0xF7C6E6, random.uniform(0.35, 0.65));
      cairo_fill(cr);
    }
  }
}

void candyStripes(ArtCanvas& canvas, DemoRandom&) {
  cairo_t* cr = canvas.cr();
  S::setColor(cr, 0xFFF6F9);
  fillAll(cr);
  const std::uint32_t colours[] = {0xFFC8DD, 0xBDE0FE, 0xCDEAC0, 0xFFE5A8};
  gfx::CairoStateGuard guard(cr);
  // The stripes turn about the middle of the canvas. They reach 900 from it along their length,
  // more than the 764 to a corner, so the tilted pattern leaves no corner bare.
  cairo_translate(cr, 540, 540);
  cairo_rotate(cr, -std::numbers::pi / 6.0);
  int k = 0;
  for (double x = -900; x < 900; x += 140, ++k) {
    cairo_rectangle(cr, x, -900, 70, 1800);
    S::setColor(cr, colours[k % 4]);
    cairo_fill(cr);
    // A thin line within the 70-unit gap before the next stripe.
    cairo_rectangle(cr, x + 92, -900, 8, 1800);
    S::setColor(cr, 0xFFFFFF, 0.8);
    cairo_fill(cr);
  }
}

void greenHills(ArtCanvas& canvas, DemoRandom& random) {
  cairo_t* cr = canvas.cr();
  // The gradient stops at 720 because the far hill covers the sky from 690 at the latest.
  S::setLinear(cr, 0, 0, 0, 720, {{0.0, 0x7CC8F8}, {1.0, 0xE4F6FF}});
  fillAll(cr);
  S::setRadial(cr, 830, 220, 0, 260, {{0.0, 0xFFF5B5, 0.9}, {1.0, 0xFFF5B5, 0.0}});
  fillAll(cr);
  S::circle(cr, 830, 220, 92);
  S::setColor(cr, 0xFFE066);
  cairo_fill(cr);
  // Clouds stand 230 apart and alternate between two heights, 200 and 350, before the random shift
  // of up to 30.
  for (int i = 0; i < 3; ++i) {
    S::cloud(cr, 130 + i * 230 + random.uniform(-30, 30), 200 + (i % 2) * 150 + random.uniform(-30, 30),
             random.uniform(170, 240));
    S::setColor(cr, 0xFFFFFF, 0.92);
    cairo_fill(cr);
  }
  hill(cr, 640, 50, random.uniform(0, 6), 0xA8D672);
  // Two round trees on the middle hill.
  for (double x : {random.uniform(150, 380), random.uniform(640, 900)}) {
    cairo_rectangle(cr, x - 9, 680, 18, 140);
    S::setColor(cr, 0x7A5230);
    cairo_fill(cr);
    S::circle(cr, x, 670, 62);
    S::setColor(cr, 0x4F9A3A);
    cairo_fill(cr);
    S::circle(cr, x - 18, 650, 26);
    S::setColor(cr, 0x6DB653, 0.8);
    cairo_fill(cr);
  }
  // Painted after the trees to hide the ends of their trunks: its edge comes down to 770 + 40 =
  // 810 at most, and the trunks end at 820.
  hill(cr, 770, 40, random.uniform(0, 6), 0x7CC05A);
  hill(cr, 900, 30, random.uniform(0, 6), 0x56A543);
  for (int i = 0; i < 60; ++i) {
    // The front hill begins at 930 at the latest. Centres from 940 with a radius of up to 6 keep
    // the flowers on the grass.
    S::circle(cr, random.uniform(0, kSize), random.uniform(940, kSize), random.uniform(3, 6));
    S::setColor(cr, random.chance(0.5) ? 0xFFFFFF : 0xFFE066, 0.9);
    cairo_fill(cr);
  }
}

void snowyMountains(ArtCanvas& canvas, DemoRandom& random) {
  cairo_t* cr = canvas.cr();
  S::setLinear(cr, 0, 0, 0, 760, {{0.0, 0x241B4A}, {0.55, 0x6A4C93}, {1.0, 0xF2A1A1}});
  fillAll(cr);
  // Stars go down to 420, lower than the tops at 300 and 380, so the mountains must come later to
  // hide those behind them.
  stars(cr, random, 120, 420);
  crescent(cr, 800, 190, 56);
  range(cr, {{230, 380}, {610, 300}, {950, 420}}, 700, 0x5B4B8A, true);
  // The nearer range is darker and has a lower valley line, so the snowy one shows above it.
  range(cr, {{80, 600}, {420, 540}, {780, 580}}, 820, 0x3D2F66, false);
  hill(cr, 900, 25, random.uniform(0, 6), 0x2A2048);
}

void seasideSunset(ArtCanvas& canvas, DemoRandom& random) {
  cairo_t* cr = canvas.cr();
  S::setLinear(cr, 0, 0, 0, 640, {{0.0, 0x6C5B9E}, {0.5, 0xF67280}, {1.0, 0xFFB88C}});
  fillAll(cr);
  S::setRadial(cr, 540, 640, 0, 420, {{0.0, 0xFFE29A, 0.8}, {1.0, 0xFFE29A, 0.0}});
  fillAll(cr);
  S::circle(cr, 540, 640, 150);
  S::setColor(cr, 0xFFE29A);
  cairo_fill(cr);
  // The sea starts at the height of the sun's centre and covers its lower half, so the sun appears
  // to be setting.
  cairo_rectangle(cr, 0, 640, kSize, kSize - 640);
  S::setLinear(cr, 0, 640, 0, kSize, {{0.0, 0x8E5B8C}, {1.0, 0x2F4C7A}});
  cairo_fill(cr);
  for (int i = 0; i < 12; ++i) {
    const double y = 660 + i * 30.0;
    // The reflection narrows and fades downwards: the half width goes from 170 to 38, give or take
    // 12, and the alpha from 0.75 to 0.2. Further bars would soon give a negative width; at i = 14
    // only 2 is left before the random part.
    const double half = 170.0 - i * 12.0 + random.uniform(-12, 12);
    S::roundedRect(cr, 540 - half, y, 2 * half, 9, 4.5);
    S::setColor(cr, 0xFFE29A, 0.75 - i * 0.05);
    cairo_fill(cr);
  }
  cairo_set_line_width(cr, 5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 4; ++i) {
    const double x = random.uniform(160, 920);
    const double y = random.uniform(180, 420);
    const double w = random.uniform(18, 30);
    // Two wings meet at (x, y) in one open line. It is stroked rather than filled, and stroking
    // clears the path for the next bird.
    cairo_move_to(cr, x - w, y - w * 0.4);
    cairo_curve_to(cr, x - w * 0.5, y - w * 0.7, x - w * 0.2, y - w * 0.3, x, y);
    cairo_curve_to(cr, x + w * 0.2, y - w * 0.3, x + w * 0.5, y - w * 0.7, x + w, y - w * 0.4);
    S::setColor(cr, 0x3B2A4F, 0.75);
    cairo_stroke(cr);
  }
}

void starryNight(ArtCanvas& canvas, DemoRandom& random) {
  cairo_t* cr = canvas.cr();
  S::setLinear(cr, 0, 0, 0, kSize, {{0.0, 0x0B1D51}, {0.6, 0x2C3E7A}, {1.0, 0x5D5FA8}});
  fillAll(cr);
  // Star centres stop at 900 and the hill rises no higher than 904, so it covers none of the
  // centres.
  stars(cr, random, 240, 900);
  crescent(cr, 780, 250, 78);
  hill(cr, 960, 35, random.uniform(0, 6), 0x0A1433);
}

void bokehGlow(ArtCanvas& canvas, DemoRandom& random) {
  cairo_t* cr = canvas.cr();
  S::setLinear(cr, 0, 0, kSize, kSize, {{0.0, 0x2D0B4E}, {0.55, 0x7A1F6D}, {1.0, 0xE05A6D}});
  fillAll(cr);
  const std::uint32_t colours[] = {0xFFD6A5, 0xFFADAD, 0xFDFFB6, 0xFFC6FF, 0xFFFFFF};
  for (int i = 0; i < 34; ++i) {
    const double x = random.uniform(0, kSize);
    const double y = random.uniform(0, kSize);
    const double r = random.uniform(26, 120);
    const std::uint32_t c = colours[random.below(5)];
    const double a = random.uniform(0.12, 0.3);
    S::circle(cr, x, y, r);
    S::setColor(cr, c, a);
    // Keeps the circle's path for the rim. The inner half of the 3-unit stroke lies over the fill,
    // which makes the rim stand out.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    S::setColor(cr, c, a * 0.8);
    cairo_stroke(cr);
  }
}

}  // namespace

// The order matters: the catalog numbers pictures by position, so a new entry in the middle
// renumbers those after it. File names feed the random source, so renaming a file changes a
// picture that uses random numbers.
std::vector<Artwork> Backgrounds::all() {
  const int size = static_cast<int>(kSize);
  return {
      {"bg_peach_sunset.png", size, size, peachSunset, kPixelScale},
      {"bg_ocean_breeze.png", size, size, oceanBreeze, kPixelScale},
      {"bg_mint_cream.png", size, size, mintCream, kPixelScale},
      {"bg_blush_dots.png", size, size, blushDots, kPixelScale},
      {"bg_confetti.png", size, size, confetti, kPixelScale},
      {"bg_lavender_hearts.png", size, size, lavenderHearts, kPixelScale},
      {"bg_candy_stripes.png", size, size, candyStripes, kPixelScale},
      {"bg_green_hills.png", size, size, greenHills, kPixelScale},
      {"bg_snowy_mountains.png", size, size, snowyMountains, kPixelScale},
      {"bg_seaside_sunset.png", size, size, seasideSunset, kPixelScale},
      {"bg_starry_night.png", size, size, starryNight, kPixelScale},
      {"bg_bokeh_glow.png", size, size, bokehGlow, kPixelScale},
  };
}

}  // namespace letrova
