/*
 * Draws seven picture frames with cairo, each a border that leaves the middle of the canvas
 * unpainted. The drawing functions build a path, set a colour or gradient as the source, then fill
 * or stroke, so the order of the steps is also the layering. Shared helpers make solid bands and
 * space ornaments along an inset rectangle, and Frames::all ties each function to a file name.
 * Random numbers come from one sequence, so an added or dropped draw changes what is drawn after
 * it in that frame.
 */
#include "tools/demo-content/Frames.h"

#include <cairo.h>

#include <cmath>
#include <numbers>

#include "platform/gfx/CairoStateGuard.h"
#include "tools/demo-content/ArtShapes.h"

namespace letrova {
namespace {

using S = ArtShapes;
constexpr double kSize = Frames::kSize;

// The band between the outer edge (inset by `outer`) and an inner edge (inset by `inner`), as one path.
void band(cairo_t* cr, double outer, double inner, double innerRadius = 0.0) {
  // Even-odd leaves the inner shape empty because points there lie inside both outlines. The rule
  // stays set on the context, so callers hold a CairoStateGuard around band and its fill;
  // otherwise later overlapping shapes could get holes too.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_rectangle(cr, outer, outer, kSize - 2 * outer, kSize - 2 * outer);
  S::roundedRect(cr, inner, inner, kSize - 2 * inner, kSize - 2 * inner, innerRadius);
}

// Points spaced about `step` apart along the rectangle inset by `inset`, corners included.
std::vector<std::pair<double, double>> around(double inset, double step) {
  std::vector<std::pair<double, double>> points;
  const double length = kSize - 2 * inset;
  // Rounding to a whole count keeps the spacing even, so it can differ a little from step:
  // around(43, 90) has sides of 994, 994 / 90 rounds to 11, and the points lie about 90.4 apart.
  // The minimum of one keeps the four corners when step is longer than a side.
  const int count = std::max(1, static_cast<int>(std::round(length / step)));
  for (int side = 0; side < 4; ++side) {
    // Stops short of count, so a side leaves its end corner to the next side and no corner appears
    // twice. The sides run clockwise from the top left.
    for (int i = 0; i < count; ++i) {
      const double t = inset + length * i / count;
      switch (side) {
        case 0:
          points.emplace_back(t, inset);
          break;
        case 1:
          points.emplace_back(kSize - inset, t);
          break;
        case 2:
          points.emplace_back(kSize - t, kSize - inset);
          break;
        default:
          points.emplace_back(inset, kSize - t);
          break;
      }
    }
  }
  return points;
}

// The six petals form one path, which is filled and then outlined; the centre is painted last,
// over the place where they meet. turn is in degrees, and because the petals are 60 apart, 0 to 60
// covers every distinct position.
void flower(cairo_t* cr, double x, double y, double size, std::uint32_t petals, std::uint32_t centre, double turn) {
  for (int i = 0; i < 6; ++i) {
    S::petal(cr, x, y, size, size * 0.62, turn + i * 60.0);
  }
  S::setColor(cr, petals);
  cairo_fill_preserve(cr);
  S::setColor(cr, S::mix(petals, 0x000000, 0.12));
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
  S::circle(cr, x, y, size * 0.28);
  S::setColor(cr, centre);
  cairo_fill(cr);
}

void goldenClassic(ArtCanvas& canvas, DemoRandom&) {
  cairo_t* cr = canvas.cr();
  // The gradient spans the whole canvas rather than one shape, so separate parts share the same
  // run of light and dark. It has to be set again after a setColor, which replaces the source.
  auto gold = [cr] {
    S::setLinear(cr, 0, 0, kSize, kSize,
                 {{0.0, 0xB8860B}, {0.3, 0xFFE08A}, {0.5, 0xC9982E}, {0.75, 0xFFE9A8}, {1.0, 0xA8781E}});
  };
  {
    gfx::CairoStateGuard guard(cr);
    band(cr, 24, 62);
    gold();
    cairo_fill(cr);
  }
  cairo_set_line_width(cr, 6);
  cairo_rectangle(cr, 82, 82, kSize - 164, kSize - 164);
  gold();
  cairo_stroke(cr);
  for (const auto& [x, y] : {std::pair{82.0, 82.0}, {kSize - 82, 82.0}, {kSize - 82, kSize - 82}, {82.0, kSize - 82}}) {
    S::circle(cr, x, y, 34);
    gold();
    cairo_fill(cr);
    S::circle(cr, x, y, 20);
    S::setColor(cr, 0x8C1C3A);
    cairo_fill(cr);
    S::circle(cr, x - 6, y - 6, 6);
    S::setColor(cr, 0xFFFFFF, 0.6);
    cairo_fill(cr);
  }
  // 43 is the middle of the band, halfway between its edges at 24 and 62.
  for (const auto& [x, y] : around(43, 90)) {
    S::star(cr, x, y, 7, 3, 4, 45);
    S::setColor(cr, 0xFFF7D6, 0.85);
    cairo_fill(cr);
  }
}

void flowerGarden(ArtCanvas& canvas, DemoRandom& random) {
  cairo_t* cr = canvas.cr();
  cairo_set_line_width(cr, 5);
  cairo_rectangle(cr, 40, 40, kSize - 80, kSize - 80);
  S::setColor(cr, 0xFFFFFF, 0.85);
  cairo_stroke(cr);
  // The below(5) further down must match the number of colours here.
  const std::uint32_t petals[] = {0xFFB3C6, 0xFFC8A2, 0xD9B8FF, 0xFFF1A8, 0xFF8FAB};
  auto points = around(58, 84);
  // Leaves first, so that every flower sits on them.
  for (const auto& [x, y] : points) {
    S::petal(cr, x + random.uniform(-12, 12), y + random.uniform(-12, 12), random.uniform(44, 60), 24,
             random.uniform(0, 360));
    S::setColor(cr, random.chance(0.5) ? 0x6BAF5B : 0x8FCB6E);
    cairo_fill(cr);
  }
  for (const auto& [x, y] : points) {
    const double size = random.uniform(24, 40);
    flower(cr, x + random.uniform(-10, 10), y + random.uniform(-10, 10), size, petals[random.below(5)], 0xFFD23F,
           random.uniform(0, 60));
  }
  // Bigger posies in the corners.
  for (const auto& [x, y] : {std::pair{70.0, 70.0}, {kSize - 70, 70.0}, {kSize - 70, kSize - 70}, {70.0, kSize - 70}}) {
    flower(cr, x, y, 62, 0xFF8FAB, 0xFFD23F, random.uniform(0, 60));
    flower(cr, x, y, 32, 0xFFE5EC, 0xF9A03F, random.uniform(0, 60));
  }
}

void heartRing(ArtCanvas& canvas, DemoRandom& random) {
  cairo_t* cr = canvas.cr();
  cairo_set_line_width(cr, 4);
  S::roundedRect(cr, 96, 96, kSize - 192, kSize - 192, 40);
  S::setColor(cr, 0xFF8FAB, 0.9);
  cairo_stroke(cr);
  int k = 0;
  for (const auto& [x, y] : around(52, 68)) {
    // Large and small hearts alternate. around returns four times a whole number of points, which
    // is even, so the alternation also holds where the ring meets its start.
    const double width = k % 2 == 0 ? 58 : 42;
    const double tilt = random.uniform(-18, 18);
    S::heart(cr, x, y, width, tilt);
    S::setRadial(cr, x - width * 0.15, y - width * 0.15, 0, width * 0.7,
                 {{0.0, k % 2 == 0 ? 0xFF7A95u : 0xFFB3C6u}, {1.0, k % 2 == 0 ? 0xD81E5Bu : 0xF06292u}});
    cairo_fill(cr);
    S::ellipse(cr, x - width * 0.2, y - width * 0.12, width * 0.1, width * 0.06, -35);
    S::setColor(cr, 0xFFFFFF, 0.7);
    cairo_fill(cr);
    ++k;
  }
}

void starryBand(ArtCanvas& canvas, DemoRandom& random) {
  cairo_t* cr = canvas.cr();
  {
    gfx::CairoStateGuard guard(cr);
    band(cr, 0, 72, 24);
    S::setLinear(cr, 0, 0, 0, kSize, {{0.0, 0x1B2A6B}, {1.0, 0x3B2A7A}});
    cairo_fill(cr);
  }
  cairo_set_line_width(cr, 5);
  S::roundedRect(cr, 80, 80, kSize - 160, kSize - 160, 28);
  S::setColor(cr, 0xFFD66B);
  cairo_stroke(cr);
  for (int i = 0; i < 150; ++i) {
    double x = random.uniform(6, kSize - 6);
    double y = random.uniform(6, kSize - 6);
    // Keep the star inside the band by pushing it to the nearest edge.
    const double d[4] = {x, kSize - x, y, kSize - y};
    // d holds the distances to the left, right, top and bottom edges. The point (300, 900) gives
    // 300, 780, 900 and 180, so the bottom is nearest and only y changes: a depth of 40 puts it at
    // 1040.
    int nearest = 0;
    for (int j = 1; j < 4; ++j) {
      if (d[j] < d[nearest]) nearest = j;
    }
    const double depth = random.uniform(10, 62);
    if (nearest == 0) x = depth;
    if (nearest == 1) x = kSize - depth;
    if (nearest == 2) y = depth;
    if (nearest == 3) y = kSize - depth;
    if (random.chance(0.25)) {
      S::star(cr, x, y, random.uniform(9, 15), 4.5, 5, random.uniform(0, 72));
      S::setColor(cr, 0xFFD66B);
    } else {
      S::circle(cr, x, y, random.uniform(1.2, 3.0));
      S::setColor(cr, 0xFFFFFF, random.uniform(0.5, 1.0));
    }
    cairo_fill(cr);
  }
}

void laceScallop(ArtCanvas& canvas, DemoRandom&) {
  cairo_t* cr = canvas.cr();
  // The lace gets a group of its own because CAIRO_OPERATOR_CLEAR erases whatever is on the
  // current target. Inside the group it can cut only the lace, which is then painted onto the
  // canvas as one picture.
  cairo_push_group(cr);
  {
    gfx::CairoStateGuard guard(cr);
    band(cr, 0, 40);
    S::setColor(cr, 0xFFF7F2);
    cairo_fill(cr);
  }
  const double radius = 26;
  for (const auto& [x, y] : around(40, 2 * radius)) {
    S::circle(cr, x, y, radius);
  }
  S::setColor(cr, 0xFFF7F2);
  cairo_fill(cr);
  // The holes of the lace.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  for (const auto& [x, y] : around(40, 2 * radius)) {
    S::circle(cr, x, y, 7);
  }
  for (const auto& [x, y] : around(18, 2 * radius)) {
    S::circle(cr, x, y, 4);
  }
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  cairo_set_line_width(cr, 3);
  cairo_rectangle(cr, 88, 88, kSize - 176, kSize - 176);
  S::setColor(cr, 0xE8A5B5);
  cairo_stroke(cr);
}

void partyBunting(ArtCanvas& canvas, DemoRandom& random) {
  cairo_t* cr = canvas.cr();
  cairo_set_line_width(cr, 14);
  S::roundedRect(cr, 18, 18, kSize - 36, kSize - 36, 30);
  S::setColor(cr, 0x2EC4B6);
  cairo_stroke(cr);
  const std::uint32_t colours[] = {0xFF6B6B, 0xFFD93D, 0x6BCB77, 0x4D96FF, 0xC77DFF};
  // Two garlands that sag between the corners and the middle of the top edge.
  for (int garland = 0; garland < 2; ++garland) {
    const double x0 = garland == 0 ? 30 : 540;
    const double x1 = garland == 0 ? 540 : kSize - 30;
    const double sag = 70;
    // A parabola that is 40 at both ends and 40 + 70 = 110 at t = 0.5, where 4 * t * (1 - t) is 1.
    auto at = [&](double t) {
      const double x = x0 + (x1 - x0) * t;
      const double y = 40 + sag * 4 * t * (1 - t);
      return std::pair{x, y};
    };
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, x0, 40);
    for (int i = 1; i <= 20; ++i) {
      const auto [x, y] = at(i / 20.0);
      cairo_line_to(cr, x, y);
    }
    S::setColor(cr, 0x8D6E63);
    cairo_stroke(cr);
    const int flags = 7;
    for (int i = 0; i < flags; ++i) {
      // A flag takes the middle 0.8 of its seventh of the curve, which leaves a gap to the next
      // one. Its tip hangs 62 below the middle of its top edge.
      const auto [ax, ay] = at((i + 0.1) / flags);
      const auto [bx, by] = at((i + 0.9) / flags);
      cairo_move_to(cr, ax, ay);
      cairo_line_to(cr, bx, by);
      cairo_line_to(cr, (ax + bx) / 2, (ay + by) / 2 + 62);
      cairo_close_path(cr);
      // The first garland ends on colour 1 (6 % 5) and the second starts on colour 3, so equal
      // colours do not meet in the middle.
      S::setColor(cr, colours[(i + garland * 3) % 5]);
      cairo_fill(cr);
    }
  }
  for (int i = 0; i < 40; ++i) {
    const bool left = i % 2 == 0;
    const double x = left ? random.uniform(40, 200) : random.uniform(kSize - 200, kSize - 40);
    const double y = random.uniform(kSize - 200, kSize - 40);
    // Keeps the confetti within 170 of a point 40 in from its bottom corner, which rounds off the
    // heap. A rejected piece draws no size or colour from random, so changing the limit also
    // changes the pieces after it.
    if (std::hypot(left ? x - 40 : kSize - 40 - x, kSize - 40 - y) > 170) continue;
    S::circle(cr, x, y, random.uniform(4, 9));
    S::setColor(cr, colours[random.below(5)], 0.9);
    cairo_fill(cr);
  }
}

void instantPhoto(ArtCanvas& canvas, DemoRandom&) {
  cairo_t* cr = canvas.cr();
  {
    gfx::CairoStateGuard guard(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, 0, kSize, kSize);
    // The opening is 952 wide and 816 high, with 64 of paper on three sides and 200 at the bottom.
    // The outline stroked below repeats these numbers and must change with them.
    cairo_rectangle(cr, 64, 64, kSize - 128, kSize - 64 - 200);
    S::setColor(cr, 0xFFFDF8);
    cairo_fill(cr);
  }
  // A faint inner edge, as if the photo sat a little below the paper.
  cairo_set_line_width(cr, 4);
  cairo_rectangle(cr, 64, 64, kSize - 128, kSize - 264);
  S::setColor(cr, 0x000000, 0.12);
  cairo_stroke(cr);
  {
    gfx::CairoStateGuard guard(cr);
    cairo_translate(cr, 540, 30);
    cairo_rotate(cr, -0.06);
    // Centred on the translated origin, so the strip turns about its own middle; -0.06 radians is
    // about 3.4 degrees counter-clockwise.
    cairo_rectangle(cr, -110, -30, 220, 60);
    S::setColor(cr, 0xF3E3B5, 0.75);
    cairo_fill(cr);
  }
  S::heart(cr, kSize - 130, kSize - 100, 56, 12);
  S::setColor(cr, 0xF06292);
  cairo_fill(cr);
}

}  // namespace

std::vector<Artwork> Frames::all() {
  const int size = static_cast<int>(kSize);
  return {
      {"frame_golden_classic.png", size, size, goldenClassic}, {"frame_flower_garden.png", size, size, flowerGarden},
      {"frame_heart_ring.png", size, size, heartRing},         {"frame_starry_band.png", size, size, starryBand},
      {"frame_lace_scallop.png", size, size, laceScallop},     {"frame_party_bunting.png", size, size, partyBunting},
      {"frame_instant_photo.png", size, size, instantPhoto},
  };
}

}  // namespace letrova
