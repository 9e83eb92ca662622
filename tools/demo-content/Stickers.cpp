/*
 * Draws the sticker pictures as vector shapes and returns them grouped by category. Each routine
 * calls backing() for the shadow and white margin, then fills and edges the shapes over it from
 * back to front. They all work on cairo's one current path, which a plain fill or stroke empties
 * and the preserve forms keep; that is why shapes used for both the margin and the sticker sit in
 * lambdas or are added again. No routine uses its random source, so the stickers look the same for
 * every seed.
 */
#include "tools/demo-content/Stickers.h"

#include <cairo.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <tuple>
#include <numbers>

#include "platform/gfx/CairoStateGuard.h"
#include "tools/demo-content/ArtShapes.h"

namespace letrova {
namespace {

using S = ArtShapes;
// The routines use fixed coordinates around a centre at 128, which do not follow a change of this
// size.
constexpr double kStickerSize = Stickers::kSize;

// The die-cut look of a sticker: a soft shadow and a white margin around its silhouette, drawn under it.
// silhouette adds the outline paths; the caller then paints the sticker itself on top.
void backing(cairo_t* cr, const std::function<void()>& silhouette) {
  // Needs an empty path on entry and leaves it empty. silhouette runs twice, once per layer,
  // because the fill uses the path up, so it must only add paths and not paint. The guards undo
  // the line settings and the shadow's shift.
  gfx::CairoStateGuard guard(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  {
    gfx::CairoStateGuard shadow(cr);
    cairo_translate(cr, 0, 5);
    silhouette();
    cairo_set_line_width(cr, 18);
    S::setColor(cr, 0x000000, 0.16);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
  silhouette();
  // Half of a stroke lies outside the outline, so the margin is 8 units wide. The shadow reaches 9
  // and is shifted down by 5: it shows 6 units below the margin, while above it ends at 4 and
  // stays hidden.
  cairo_set_line_width(cr, 16);
  S::setColor(cr, 0xFFFFFF);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
}

void shine(cairo_t* cr, double x, double y, double rx, double ry, double angle) {
  S::ellipse(cr, x, y, rx, ry, angle);
  S::setColor(cr, 0xFFFFFF, 0.55);
  cairo_fill(cr);
}

// Paints the current path with an edge around its outside only: the edge is stroked first and the fill covers
// the part of the stroke inside, so overlapping pieces (petals) read as one shape.
void unionFill(cairo_t* cr, std::uint32_t edge, double width) {
  // The path stays current, and the caller has to set the inner colour and fill it. The width is
  // doubled because that fill hides the inner half: a width of 3 strokes 6 and leaves 3 visible.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, width * 2);
  S::setColor(cr, edge);
  cairo_stroke_preserve(cr);
}

// Strokes centred on the path and uses the path up, so the fill has to come first and keep the
// path. At width 4 the edge covers 2 units of the fill.
void outline(cairo_t* cr, std::uint32_t rgb, double width) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, width);
  S::setColor(cr, rgb);
  cairo_stroke(cr);
}

// ---- Love ----

void heartRed(ArtCanvas& canvas, DemoRandom&) {
  cairo_t* cr = canvas.cr();
  backing(cr, [cr] { S::heart(cr, 128, 134, 208); });
  S::heart(cr, 128, 134, 208);
  S::setRadial(cr, 96, 96, 10, 170, {{0.0, 0xFF7A95}, {1.0, 0xD0103A}});
  cairo_fill_preserve(cr);
  outline(cr, 0xA30D33, 4);
  shine(cr, 78, 92, 22, 12, -40);
}

void heartsPair(ArtCanvas& canvas, DemoRandom&) {
  cairo_t* cr = canvas.cr();
  // Both hearts go into one silhouette, so the margin runs around the pair and no white line parts
  // them where they overlap.
  backing(cr, [cr] {
    S::heart(cr, 96, 146, 150, -14);
    S::heart(cr, 164, 112, 128, 14);
  });
  S::heart(cr, 164, 112, 128, 14);
  S::setRadial(cr, 150, 90, 5, 110, {{0.0, 0xFFC2D1}, {1.0, 0xF06292}});
  cairo_fill_preserve(cr);
  outline(cr, 0xC2185B, 4);
  shine(cr, 142, 84, 14, 8, -25);
  S::heart(cr, 96, 146, 150, -14);
  S::setRadial(cr, 76, 120, 5, 130, {{0.0, 0xFF7A95}, {1.0, 0xD0103A}});
  cairo_fill_preserve(cr);
  outline(cr, 0xA30D33, 4);
  shine(cr, 62, 118, 16, 9, -55);
}

void heartBalloon(ArtCanvas& canvas, DemoRandom&) {
  cairo_t* cr = canvas.cr();
  // An open curve: in the margin it shows through its stroke. The string is painted before the
  // heart and the knot, and the knot, from y = 168 to 180, covers its upper end at 172.
  auto string = [cr] {
    cairo_move_to(cr, 128, 172);
    cairo_curve_to(cr, 100, 195, 156, 215, 124, 246);
  };
  backing(cr, [&] {
    S::heart(cr, 128, 100, 168);
    string();
  });
  string();
  outline(cr, 0x9E9E9E, 3);
  S::heart(cr, 128, 100, 168);
  S::setRadial(cr, 100, 70, 8, 140, {{0.0, 0xFF8FAB}, {1.0, 0xE0245E}});
  cairo_fill_preserve(cr);
  outline(cr, 0xB0174A, 4);
  cairo_move_to(cr, 120, 180);
  cairo_line_to(cr, 136, 180);
  cairo_line_to(cr, 128, 168);
  cairo_close_path(cr);
  S::setColor(cr, 0xB0174A);
  cairo_fill(cr);
  shine(cr, 86, 66, 18, 9, -40);
}

void loveLetter(ArtCanvas& canvas, DemoRandom&) {
  cairo_t* cr = canvas.cr();
  backing(cr, [cr] { S::roundedRect(cr, 26, 66, 204, 136, 14); });
  S::roundedRect(cr, 26, 66, 204, 136, 14);
  S::setLinear(cr, 0, 66, 0, 202, {{0.0, 0xFFF6EE}, {1.0, 0xFFE3CF}});
  cairo_fill_preserve(cr);
  outline(cr, 0xD9A38C, 4);
  // Three separate lines in one path, so a single stroke draws the flap and both lower folds. The
  // heart painted afterwards covers the flap's point at (128, 146).
  cairo_move_to(cr, 32, 74);
  cairo_line_to(cr, 128, 146);
  cairo_line_to(cr, 224, 74);
  cairo_move_to(cr, 32, 196);
  cairo_line_to(cr, 100, 132);
  cairo_move_to(cr, 224, 196);
  cairo_line_to(cr, 156, 132);
  outline(cr, 0xD9A38C, 4);
  S::heart(cr, 128, 144, 64);
  S::setColor(cr, 0xE53958);
  cairo_fill_preserve(cr);
  outline(cr, 0xA30D33, 3);
}

// ---- Stars ----

void starGold(ArtCanvas& canvas, DemoRandom&) {
  cairo_t* cr = canvas.cr();
  backing(cr, [cr] { S::star(cr, 128, 136, 112, 50, 5); });
  S::star(cr, 128, 136, 112, 50, 5);
  S::setLinear(cr, 40, 30, 216, 230, {{0.0, 0xFFF3B0}, {0.45, 0xFFC93C}, {1.0, 0xF29E0C}});
  cairo_fill_preserve(cr);
  outline(cr, 0xC27C0E, 5);
  shine(cr, 104, 96, 14, 7, -30);
}

void shootingStar(ArtCanvas& canvas, DemoRandom&) {
  cairo_t* cr = canvas.cr();
  const std::uint32_t trails[] = {0xFFAFCC, 0xA0E7E5, 0xFFD166};
  auto trail = [cr](int i) {
    // The offsets are -26, 0 and 26. Times 0.7 on both axes, that moves a trail by 18.2 right and
    // down, almost square to its direction, so neighbours lie about 26 apart and strokes of 14 do
    // not touch.
    const double offset = (i - 1) * 26.0;
    cairo_move_to(cr, 150 + offset * 0.7, 112 + offset * 0.7);
    cairo_line_to(cr, 30 + offset * 0.7, 232 + offset * 0.7 - 20);
  };
  backing(cr, [&] {
    for (int i = 0; i < 3; ++i) trail(i);
    S::star(cr, 172, 86, 68, 30, 5, 12);
  });
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 3; ++i) {
    trail(i);
    cairo_set_line_width(cr, 14);
    S::setColor(cr, trails[i]);
    cairo_stroke(cr);
  }
  // Painted after the trails, so that they seem to come out from behind the star.
  S::star(cr, 172, 86, 68, 30, 5, 12);
  S::setLinear(cr, 110, 20, 230, 150, {{0.0, 0xFFF3B0}, {1.0, 0xF7B500}});
  cairo_fill_preserve(cr);
  outline(cr, 0xC27C0E, 4);
}

void moonStar(ArtCanvas& canvas, DemoRandom&) {
  cairo_t* cr = canvas.cr();
  auto moon = [cr] { S::circle(cr, 112, 140, 92); };
  // The moon is drawn in a group of its own because the CLEAR below erases whatever it hits.
  // Straight on the canvas it would also cut a hole into a picture the sticker is placed on.
  cairo_push_group(cr);
  backing(cr, moon);
  moon();
  S::setLinear(cr, 30, 60, 200, 230, {{0.0, 0xFFF1A6}, {1.0, 0xF5C542}});
  cairo_fill(cr);
  S::circle(cr, 80, 150, 12);
  S::circle(cr, 110, 196, 8);
  S::setColor(cr, 0xE2A400, 0.45);
  cairo_fill(cr);
  // The bite that makes it a crescent, cut through the white margin as well.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  // The bite's centre is about 62 units from the moon's, so it reaches 62 + 78 = 140 towards the
  // upper right, well past the moon's radius of 92 and its margin of 8.
  S::circle(cr, 162, 104, 78);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  // The star sits in the bite, with its own margin.
  backing(cr, [cr] { S::star(cr, 186, 92, 30, 13, 5); });
  // The star's centre is about 27 from the bite's. With its radius of 30 and a margin of 8 it
  // reaches 65, inside the bite's 78, so it does not touch the crescent.
  S::star(cr, 186, 92, 30, 13, 5);
  S::setColor(cr, 0xFFD23F);
  cairo_fill_preserve(cr);
  outline(cr, 0xC27C0E, 3);
  S::sparkle(cr, 214, 160, 14);
  S::setColor(cr, 0xFFE9A0);
  cairo_fill(cr);
}

void sparkles(ArtCanvas& canvas, DemoRandom&) {
  cairo_t* cr = canvas.cr();
  struct One {
    double x, y, r;
    std::uint32_t fill, edge;
  };
  const One items[] = {
      {104, 146, 88, 0xFFD166, 0xE09F00}, {188, 72, 44, 0xA0E7E5, 0x3FB8B4}, {196, 196, 34, 0xFFAFCC, 0xE56B9A}};
  // All three share one backing, drawn before any of them is painted, so no margin covers a
  // neighbour.
  backing(cr, [&] {
    for (const One& o : items) S::sparkle(cr, o.x, o.y, o.r);
  });
  for (const One& o : items) {
    S::sparkle(cr, o.x, o.y, o.r);
    S::setColor(cr, o.fill);
    cairo_fill_preserve(cr);
    outline(cr, o.edge, 3);
  }
}

// ---- Flowers ----

void daisy(ArtCanvas& canvas, DemoRandom&) {
  cairo_t* cr = canvas.cr();
  backing(cr, [cr] {
    for (int i = 0; i < 14; ++i) S::petal(cr, 128, 128, 112, 36, i * 360.0 / 14);
  });
  // The petals are edged one by one here, unlike with unionFill, so their outlines stay visible
  // where they overlap. The disc painted next hides the crowded middle.
  for (int i = 0; i < 14; ++i) S::petal(cr, 128, 128, 112, 36, i * 360.0 / 14);
  S::setColor(cr, 0xFFFFFF);
  cairo_fill_preserve(cr);
  outline(cr, 0xCFCFE0, 2.5);
  S::circle(cr, 128, 128, 36);
  S::setRadial(cr, 118, 118, 4, 40, {{0.0, 0xFFE66D}, {1.0, 0xF4A100}});
  cairo_fill_preserve(cr);
  outline(cr, 0xD48800, 3);
}

void tulip(ArtCanvas& canvas, DemoRandom&) {
  cairo_t* cr = canvas.cr();
  auto stem = [cr] {
    cairo_move_to(cr, 128, 130);
    cairo_curve_to(cr, 124, 170, 134, 210, 128, 246);
  };
  // Angles run clockwise from the right, so -90 points up and the side petals lean 32 degrees to
  // either side of it.
  auto head = [cr] {
    S::petal(cr, 128, 150, 120, 64, -90);
    S::petal(cr, 128, 150, 112, 58, -122);
    S::petal(cr, 128, 150, 112, 58, -58);
  };
  auto leaves = [cr] {
    S::petal(cr, 128, 240, 96, 34, -132);
    S::petal(cr, 130, 236, 86, 30, -52);
  };
  backing(cr, [&] {
    stem();
    leaves();
    head();
  });
  stem();
  // The backing's stroke is 16 wide for an open line too, so beside this stem of 10 the white
  // margin is 3 units instead of the usual 8.
  cairo_set_line_width(cr, 10);
  S::setColor(cr, 0x4E9F3D);
  cairo_stroke(cr);
  leaves();
  S::setLinear(cr, 40, 150, 220, 250, {{0.0, 0x8FCB6E}, {1.0, 0x4E9F3D}});
  cairo_fill(cr);
  head();
  S::setLinear(cr, 128, 30, 128, 160, {{0.0, 0xFF7A95}, {1.0, 0xD81E5B}});
  cairo_fill_preserve(cr);
  outline(cr, 0xA8124A, 3);
}

void rose(ArtCanvas& canvas, DemoRandom&) {
  cairo_t* cr = canvas.cr();
  auto leaves = [cr] {
    S::petal(cr, 128, 150, 118, 44, 150);
    S::petal(cr, 128, 150, 118, 44, 30);
  };
  backing(cr, [&] {
    leaves();
    // One circle stands in for the outer petals: their centres lie 48 out and their radius is 48,
    // so they reach 96. The notches between them show white.
    S::circle(cr, 128, 118, 96);
  });
  leaves();
  S::setColor(cr, 0x5FA84A);
  cairo_fill_preserve(cr);
  outline(cr, 0x3E7D2E, 3);
  for (int i = 0; i < 6; ++i) {
    const double a = (i * 60.0 + 15.0) * std::numbers::pi / 180.0;
    S::circle(cr, 128 + 48 * std::cos(a), 118 + 48 * std::sin(a), 48);
  }
  // Strokes all six circles before the fill; filling them one at a time would leave edges inside
  // the bloom.
  unionFill(cr, 0xA8124A, 3);
  S::setColor(cr, 0xE0245E);
  cairo_fill(cr);
  for (int i = 0; i < 5; ++i) {
    const double a = (i * 72.0 + 40.0) * std::numbers::pi / 180.0;
    S::circle(cr, 128 + 26 * std::cos(a), 118 + 26 * std::sin(a), 32);
  }
  unionFill(cr, 0xC2185B, 3);
  S::setColor(cr, 0xF06292);
  cairo_fill(cr);
  // The curled heart of the rose.
  cairo_new_path(cr);
  for (int i = 0; i <= 80; ++i) {
    // The angle runs through 2.1 turns while the radius grows from 3 to about 72. That passes the
    // inner petals, which end at 26 + 32 = 58, but stays on the outer ones.
    const double t = i / 80.0 * 4.2 * std::numbers::pi;
    const double r = 3 + 5.2 * t;
    const double x = 128 + r * std::cos(t);
    const double y = 118 + r * std::sin(t);
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  outline(cr, 0xA8124A, 4);
}

void sunflower(ArtCanvas& canvas, DemoRandom&) {
  cairo_t* cr = canvas.cr();
  backing(cr, [cr] {
    for (int i = 0; i < 18; ++i) S::petal(cr, 128, 128, 114, 34, i * 20.0);
  });
  // The back row is turned by 10 degrees, half of the 20 degree step, so its tips show between the
  // petals of the front row.
  for (int i = 0; i < 18; ++i) S::petal(cr, 128, 128, 114, 34, i * 20.0 + 10.0);
  S::setColor(cr, 0xF5B700);
  cairo_fill(cr);
  for (int i = 0; i < 18; ++i) S::petal(cr, 128, 128, 108, 30, i * 20.0);
  S::setColor(cr, 0xFFD23F);
  cairo_fill_preserve(cr);
  outline(cr, 0xE09F00, 2);
  S::circle(cr, 128, 128, 50);
  S::setRadial(cr, 120, 120, 4, 54, {{0.0, 0x8B5A2B}, {1.0, 0x4A2C12}});
  cairo_fill(cr);
  // Seeds on a golden-angle spiral.
  for (int i = 1; i < 90; ++i) {
    // The square root keeps the seeds evenly dense, as the area grows with the square of the
    // radius. The last one, i = 89, lies about 45.3 out, so with its radius of 1.8 it ends inside
    // the disc of 50.
    const double r = 4.8 * std::sqrt(static_cast<double>(i));
    const double a = i * 2.39996;
    S::circle(cr, 128 + r * std::cos(a), 128 + r * std::sin(a), 1.8);
  }
  S::setColor(cr, 0xD9A066, 0.8);
  cairo_fill(cr);
}

void blossom(ArtCanvas& canvas, DemoRandom&) {
  cairo_t* cr = canvas.cr();
  auto petals = [cr] {
    for (int i = 0; i < 5; ++i) {
      const double a = (i * 72.0 - 90.0) * std::numbers::pi / 180.0;
      // The circles end 58 - 54 = 4 units short of the centre. The stamens, which start at the
      // centre, cross that small gap.
      S::circle(cr, 128 + 58 * std::cos(a), 128 + 58 * std::sin(a), 54);
    }
  };
  backing(cr, petals);
  petals();
  unionFill(cr, 0xF06292, 3);
  S::setRadial(cr, 128, 128, 20, 120, {{0.0, 0xFFF0F5}, {1.0, 0xFFA6C9}});
  cairo_fill(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 10; ++i) {
    const double a = (i * 36.0) * std::numbers::pi / 180.0;
    cairo_move_to(cr, 128, 128);
    cairo_line_to(cr, 128 + 36 * std::cos(a), 128 + 36 * std::sin(a));
  }
  outline(cr, 0xE91E63, 2.5);
  for (int i = 0; i < 10; ++i) {
    const double a = (i * 36.0) * std::numbers::pi / 180.0;
    // The tips are centred at 38 with a radius of 4.5, so they cover the line ends at 36.
    S::circle(cr, 128 + 38 * std::cos(a), 128 + 38 * std::sin(a), 4.5);
  }
  S::setColor(cr, 0xFFC93C);
  cairo_fill(cr);
}

// ---- Party ----

void crown(ArtCanvas& canvas, DemoRandom&) {
  cairo_t* cr = canvas.cr();
  auto body = [cr] {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 40, 196);
    cairo_line_to(cr, 28, 72);
    cairo_line_to(cr, 84, 124);
    cairo_line_to(cr, 128, 52);
    cairo_line_to(cr, 172, 124);
    cairo_line_to(cr, 228, 72);
    cairo_line_to(cr, 216, 196);
    cairo_close_path(cr);
  };
  auto balls = [cr] {
    S::circle(cr, 28, 68, 14);
    S::circle(cr, 128, 46, 16);
    S::circle(cr, 228, 68, 14);
  };
  // The band is part of the silhouette because it reaches down to y = 212, below the body's edge
  // at 196.
  backing(cr, [&] {
    body();
    balls();
    S::roundedRect(cr, 36, 178, 184, 34, 8);
  });
  body();
  S::setLinear(cr, 30, 50, 220, 210, {{0.0, 0xFFF1A6}, {0.5, 0xFFC93C}, {1.0, 0xE39400}});
  cairo_fill_preserve(cr);
  outline(cr, 0xB87400, 4);
  balls();
  S::setColor(cr, 0xFFE066);
  cairo_fill_preserve(cr);
  outline(cr, 0xB87400, 3);
  S::roundedRect(cr, 36, 178, 184, 34, 8);
  S::setColor(cr, 0xF5B700);
  cairo_fill_preserve(cr);
  outline(cr, 0xB87400, 4);
  const std::pair<double, std::uint32_t> jewels[] = {{80, 0x4D96FF}, {128, 0xE53958}, {176, 0x2EC4B6}};
  for (const auto& [x, colour] : jewels) {
    // The band runs from y = 178 to 212, so 195 puts the jewels on its middle line.
    S::circle(cr, x, 195, 10);
    S::setColor(cr, colour);
    cairo_fill(cr);
    S::circle(cr, x - 3, 192, 3);
    S::setColor(cr, 0xFFFFFF, 0.8);
    cairo_fill(cr);
  }
  S::ellipse(cr, 128, 140, 16, 22);
  S::setColor(cr, 0xE53958);
  cairo_fill(cr);
}

void balloons(ArtCanvas& canvas, DemoRandom&) {
  cairo_t* cr = canvas.cr();
  struct Balloon {
    double x, y;
    std::uint32_t light, dark;
  };
  const Balloon items[] = {{82, 92, 0x7FB3FF, 0x2F6FDB}, {176, 84, 0xFF8F8F, 0xE03E3E}, {128, 124, 0xFFE27A, 0xF2B600}};
  auto strings = [&] {
    // All strings meet at (128, 246). They are stroked together before the first balloon is
    // painted, so no string crosses a balloon's face.
    for (const Balloon& b : items) {
      cairo_move_to(cr, b.x, b.y + 60);
      cairo_curve_to(cr, b.x + 10, b.y + 110, 128 - 8, 200, 128, 246);
    }
  };
  backing(cr, [&] {
    strings();
    for (const Balloon& b : items) S::ellipse(cr, b.x, b.y, 50, 60);
  });
  strings();
  outline(cr, 0x9E9E9E, 2.5);
  // A balloon is finished, knot and shine included, before the next begins, so the last entry, the
  // yellow one, lies in front.
  for (const Balloon& b : items) {
    S::ellipse(cr, b.x, b.y, 50, 60);
    S::setRadial(cr, b.x - 16, b.y - 22, 4, 70, {{0.0, b.light}, {1.0, b.dark}});
    cairo_fill(cr);
    cairo_move_to(cr, b.x - 7, b.y + 66);
    cairo_line_to(cr, b.x + 7, b.y + 66);
    // The knot's tip is at 57, 3 units inside the balloon's lower edge at 60, so no gap opens
    // between them.
    cairo_line_to(cr, b.x, b.y + 57);
    cairo_close_path(cr);
    S::setColor(cr, b.dark);
    cairo_fill(cr);
    shine(cr, b.x - 18, b.y - 26, 10, 15, 20);
  }
}

void giftBox(ArtCanvas& canvas, DemoRandom&) {
  cairo_t* cr = canvas.cr();
  auto bow = [cr] {
    S::petal(cr, 128, 96, 70, 46, -150);
    S::petal(cr, 128, 96, 70, 46, -30);
  };
  backing(cr, [&] {
    cairo_rectangle(cr, 44, 118, 168, 112);
    cairo_rectangle(cr, 32, 90, 192, 36);
    bow();
  });
  cairo_rectangle(cr, 44, 118, 168, 112);
  S::setLinear(cr, 0, 118, 0, 230, {{0.0, 0xFF6B6B}, {1.0, 0xE03E3E}});
  cairo_fill(cr);
  cairo_rectangle(cr, 32, 90, 192, 36);
  S::setColor(cr, 0xFF8787);
  cairo_fill(cr);
  cairo_rectangle(cr, 112, 90, 32, 140);
  S::setColor(cr, 0xFFD93D);
  cairo_fill(cr);
  bow();
  S::setColor(cr, 0xFFD93D);
  cairo_fill_preserve(cr);
  outline(cr, 0xE0A800, 3);
  S::circle(cr, 128, 96, 13);
  S::setColor(cr, 0xF5B700);
  cairo_fill(cr);
  for (int i = 0; i < 6; ++i) {
    // i % 3 picks the column and i / 3 the row, in whole numbers: i = 4 gives (94, 190) on the
    // left and (176, 190) on the right.
    S::circle(cr, 64 + (i % 3) * 20 + (i / 3) * 10, 150 + (i / 3) * 40, 5);
    S::circle(cr, 162 + (i % 3) * 14, 146 + (i / 3) * 44, 5);
  }
  S::setColor(cr, 0xFFFFFF, 0.7);
  cairo_fill(cr);
}

void partyHat(ArtCanvas& canvas, DemoRandom&) {
  cairo_t* cr = canvas.cr();
  auto cone = [cr] {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 128, 40);
    cairo_line_to(cr, 206, 218);
    cairo_curve_to(cr, 160, 236, 96, 236, 50, 218);
    cairo_close_path(cr);
  };
  backing(cr, [&] {
    cone();
    S::circle(cr, 128, 36, 24);
  });
  {
    // A clip can only shrink, so the guard's scope is what lifts it again. Clipping uses the path
    // up, hence the second cone() below, whose edge is stroked outside the scope so that its outer
    // half is not cut off.
    gfx::CairoStateGuard guard(cr);
    cone();
    cairo_clip(cr);
    S::setColor(cr, 0x4D96FF);
    cairo_paint(cr);
    // The stripes are 22 high at a step of 44, so both colours get equal shares. Starting at -4
    // and ending at 7 covers the slanted cone from tip to brim.
    for (int i = -4; i < 8; ++i) {
      cairo_move_to(cr, 0, 60 + i * 44);
      cairo_line_to(cr, 256, 10 + i * 44);
      cairo_line_to(cr, 256, 32 + i * 44);
      cairo_line_to(cr, 0, 82 + i * 44);
      cairo_close_path(cr);
    }
    S::setColor(cr, 0xFFD93D);
    cairo_fill(cr);
  }
  cone();
  outline(cr, 0x2F6FDB, 4);
  S::circle(cr, 128, 36, 24);
  S::setRadial(cr, 120, 28, 2, 28, {{0.0, 0xFF9FB0}, {1.0, 0xE53958}});
  cairo_fill(cr);
}

void cake(ArtCanvas& canvas, DemoRandom&) {
  cairo_t* cr = canvas.cr();
  auto flames = [cr] {
    for (double x : {98.0, 128.0, 158.0}) {
      cairo_new_sub_path(cr);
      cairo_move_to(cr, x, 38);
      cairo_curve_to(cr, x + 12, 54, x + 9, 66, x, 66);
      cairo_curve_to(cr, x - 9, 66, x - 12, 54, x, 38);
      cairo_close_path(cr);
    }
  };
  backing(cr, [&] {
    S::ellipse(cr, 128, 224, 108, 18);
    cairo_rectangle(cr, 40, 146, 176, 76);
    cairo_rectangle(cr, 70, 96, 116, 54);
    for (double x : {98.0, 128.0, 158.0}) cairo_rectangle(cr, x - 5, 66, 10, 32);
    flames();
  });
  S::ellipse(cr, 128, 224, 108, 18);
  S::setColor(cr, 0xE0E0F0);
  cairo_fill(cr);
  cairo_rectangle(cr, 40, 146, 176, 76);
  S::setColor(cr, 0xF8B5CF);
  cairo_fill(cr);
  // The upper tier ends at y = 150, 4 units below the lower tier's top edge, so the two join
  // without a gap.
  cairo_rectangle(cr, 70, 96, 116, 54);
  S::setColor(cr, 0xFFF1E6);
  cairo_fill(cr);
  // Icing that drips over each tier's edge.
  for (const auto& [x0, x1, y] : {std::tuple{40.0, 216.0, 146.0}, {70.0, 186.0, 96.0}}) {
    cairo_move_to(cr, x0, y);
    cairo_line_to(cr, x1, y);
    cairo_line_to(cr, x1, y + 12);
    // Rounding down gives whole drips over the full width: 176 / 22 = 8 for the lower tier, and
    // 116 / 22 = 5 for the upper, where a drip becomes 23.2 wide.
    const int drips = static_cast<int>((x1 - x0) / 22);
    // Runs from right to left because the path has just come down the right side. Odd drips hang
    // lower: with the curve's ends at 12 and its controls at 30 or 20, the lowest points are 25.5
    // and 18 below the tier's top.
    for (int i = drips; i > 0; --i) {
      const double xa = x0 + (x1 - x0) * i / drips;
      const double xb = x0 + (x1 - x0) * (i - 1) / drips;
      cairo_curve_to(cr, xa - 4, y + (i % 2 ? 30 : 20), xb + 4, y + (i % 2 ? 30 : 20), xb, y + 12);
    }
    cairo_close_path(cr);
    S::setColor(cr, 0xFFFFFF);
    cairo_fill(cr);
  }
  // Painted after the icing, so that the candles stand in front of it. They end at y = 98, 2 units
  // inside the upper tier.
  for (double x : {98.0, 128.0, 158.0}) {
    cairo_rectangle(cr, x - 5, 66, 10, 32);
  }
  S::setColor(cr, 0x4D96FF);
  cairo_fill(cr);
  flames();
  S::setLinear(cr, 0, 38, 0, 66, {{0.0, 0xFFD93D}, {1.0, 0xFF6B35}});
  cairo_fill(cr);
  const std::uint32_t sprinkles[] = {0xFF6B6B, 0x6BCB77, 0x4D96FF, 0xC77DFF};
  for (int i = 0; i < 12; ++i) {
    S::circle(cr, 54 + i * 14.5, 196 + (i % 3) * 7, 4);
    S::setColor(cr, sprinkles[i % 4]);
    cairo_fill(cr);
  }
}

// ---- Icons: glyphs of the icon font on round badges ----

struct Icon {
  const char* file;
  // The three bytes carry 4, 6 and 6 bits of the code point: U+F1B0 splits into F, 06 and 30,
  // which gives EF 86 B0.
  const char* glyph;  // UTF-8 of the icon's code point
  std::uint32_t from;
  std::uint32_t to;
};

// The drawing routine holds copies of icon and font because it runs after Stickers::all has
// returned and its local icons array is gone. The copied char pointers stay valid, as they point
// to string literals.
Artwork iconSticker(const Icon& icon, const DemoFonts& fonts) {
  gfx::FontPtr font = fonts.icons();
  return {icon.file, static_cast<int>(kStickerSize), static_cast<int>(kStickerSize),
          [icon, font](ArtCanvas& canvas, DemoRandom&) {
            cairo_t* cr = canvas.cr();
            backing(cr, [cr] { S::circle(cr, 128, 128, 104); });
            S::circle(cr, 128, 128, 104);
            S::setLinear(cr, 40, 30, 216, 226, {{0.0, icon.from}, {1.0, icon.to}});
            cairo_fill(cr);
            S::ellipse(cr, 100, 70, 44, 18, -20);
            S::setColor(cr, 0xFFFFFF, 0.22);
            cairo_fill(cr);
            ArtText text;
            text.font = font;
            text.size = 118;
            text.centreInk = true;
            text.shadow = gfx::DropShadow{{0.0f, 0.0f, 0.0f, 0.25f}, 3.0f, -4.0f, true};
            // The glyph's box is the whole sticker while the badge is fixed around (128, 128), so
            // the two share a centre only while the sticker size is 256.
            canvas.text(icon.glyph, text, 0, 0, kStickerSize, kStickerSize);
          }};
}

}  // namespace

// The order here is the catalog order, and the position decides the ids that the content generator
// hands out. The category names go into both sticker catalogs, where they tie a sticker to its
// category.
std::vector<Stickers::Category> Stickers::all(const DemoFonts& fonts) {
  const int size = static_cast<int>(kStickerSize);
  auto art = [size](const char* file, void (*draw)(ArtCanvas&, DemoRandom&)) {
    return Artwork{file, size, size, draw};
  };
  const Icon icons[] = {
      {"sticker_icon_music.png", "\xEF\x80\x81", 0x7F7FD5, 0x5A5AC0},    // U+F001 music
      {"sticker_icon_camera.png", "\xEF\x80\xB0", 0xF7971E, 0xFFC400},   // U+F030 camera
      {"sticker_icon_paw.png", "\xEF\x86\xB0", 0xFF9A9E, 0xF06292},      // U+F1B0 paw
      {"sticker_icon_coffee.png", "\xEF\x83\xB4", 0xC79081, 0x8D5B4C},   // U+F0F4 coffee
      {"sticker_icon_plane.png", "\xEF\x81\xB2", 0x36D1DC, 0x5B86E5},    // U+F072 plane
      {"sticker_icon_diamond.png", "\xEF\x88\x99", 0xB06AB3, 0x4568DC},  // U+F219 diamond
      {"sticker_icon_smile.png", "\xEF\x84\x98", 0xF9D423, 0xFF8C42},    // U+F118 smile
      {"sticker_icon_trophy.png", "\xEF\x82\x91", 0x2EC4B6, 0x138F86},   // U+F091 trophy
  };
  std::vector<Artwork> iconArt;
  for (const Icon& icon : icons) iconArt.push_back(iconSticker(icon, fonts));
  return {
      {"Love",
       {art("sticker_heart_red.png", heartRed), art("sticker_hearts_pair.png", heartsPair),
        art("sticker_heart_balloon.png", heartBalloon), art("sticker_love_letter.png", loveLetter)}},
      {"Stars",
       {art("sticker_star_gold.png", starGold), art("sticker_shooting_star.png", shootingStar),
        art("sticker_moon_star.png", moonStar), art("sticker_sparkles.png", sparkles)}},
      {"Flowers",
       {art("sticker_daisy.png", daisy), art("sticker_tulip.png", tulip), art("sticker_rose.png", rose),
        art("sticker_sunflower.png", sunflower), art("sticker_blossom.png", blossom)}},
      {"Party",
       {art("sticker_crown.png", crown), art("sticker_balloons.png", balloons), art("sticker_gift_box.png", giftBox),
        art("sticker_party_hat.png", partyHat), art("sticker_cake.png", cake)}},
      {"Icons", std::move(iconArt)},
  };
}

}  // namespace letrova
