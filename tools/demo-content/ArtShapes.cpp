/*
 * Turns colours into cairo sources and simple measurements into cairo paths. The setters replace
 * the source of the context, while the shapes append to its current path and leave the painting to
 * the caller. Shapes built in a space of their own change the matrix and put it back before
 * returning; the points already added keep their place, because cairo transforms them as they are
 * added.
 */
#include "tools/demo-content/ArtShapes.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace letrova {
namespace {

// Shift 16 picks red, 8 green and 0 blue, scaled to 0..1: 0xFF8000 at shift 8 gives 0x80, 128 /
// 255 or about 0.5.
double channel(std::uint32_t rgb, int shift) { return ((rgb >> shift) & 0xFFu) / 255.0; }

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

void addStops(cairo_pattern_t* pattern, std::initializer_list<ArtShapes::Stop> stops) {
  for (const ArtShapes::Stop& stop : stops) {
    cairo_pattern_add_color_stop_rgba(pattern, stop.offset, channel(stop.rgb, 16), channel(stop.rgb, 8),
                                      channel(stop.rgb, 0), stop.alpha);
  }
}

}  // namespace

void ArtShapes::setColor(cairo_t* cr, std::uint32_t rgb, double alpha) {
  cairo_set_source_rgba(cr, channel(rgb, 16), channel(rgb, 8), channel(rgb, 0), alpha);
}

void ArtShapes::setLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops) {
  cairo_pattern_t* pattern = cairo_pattern_create_linear(x0, y0, x1, y1);
  addStops(pattern, stops);
  cairo_set_source(cr, pattern);
  // The context holds its own reference to the pattern by now, so this drops just the one from
  // creation.
  cairo_pattern_destroy(pattern);
}

void ArtShapes::setRadial(cairo_t* cr, double cx, double cy, double r0, double r1, std::initializer_list<Stop> stops) {
  // Both circles share a centre. Cairo extends the end stops, so a last stop with alpha 0 leaves
  // everything beyond r1 untouched.
  cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
  addStops(pattern, stops);
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
}

std::uint32_t ArtShapes::mix(std::uint32_t a, std::uint32_t b, double t) {
  // Keeps each channel within 0..255, so none spills into its neighbour's bits. Halfway from
  // 0x000000 to 0xFFFFFF each channel is 127.5, rounded to 128: 0x808080.
  t = std::clamp(t, 0.0, 1.0);
  std::uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const double value = channel(a, shift) * (1.0 - t) + channel(b, shift) * t;
    out |= static_cast<std::uint32_t>(std::lround(value * 255.0)) << shift;
  }
  return out;
}

void ArtShapes::circle(cairo_t* cr, double cx, double cy, double radius) {
  // Without a new sub-path cairo_arc would draw a line from the current point to the start of the
  // arc.
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, radius, 0.0, 2.0 * std::numbers::pi);
  cairo_close_path(cr);
}

void ArtShapes::ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angleDegrees) {
  cairo_matrix_t saved;
  cairo_get_matrix(cr, &saved);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, radians(angleDegrees));
  // Neither radius may be zero: the matrix could not be inverted and cairo would put the context
  // into an error state.
  cairo_scale(cr, rx, ry);
  circle(cr, 0.0, 0.0, 1.0);
  cairo_set_matrix(cr, &saved);
}

void ArtShapes::roundedRect(cairo_t* cr, double x, double y, double width, double height, double radius) {
  // Corners larger than half the shorter side would overlap: radius 8 on a box 10 high becomes 5.
  radius = std::min({radius, width / 2.0, height / 2.0});
  const double pi = std::numbers::pi;
  cairo_new_sub_path(cr);
  // The corners run clockwise from the top right; cairo_arc joins each one to the last with a
  // straight line, which forms the sides.
  cairo_arc(cr, x + width - radius, y + radius, radius, -pi / 2.0, 0.0);
  cairo_arc(cr, x + width - radius, y + height - radius, radius, 0.0, pi / 2.0);
  cairo_arc(cr, x + radius, y + height - radius, radius, pi / 2.0, pi);
  cairo_arc(cr, x + radius, y + radius, radius, pi, 1.5 * pi);
  cairo_close_path(cr);
}

void ArtShapes::heart(cairo_t* cr, double cx, double cy, double width, double angleDegrees) {
  // A heart drawn in a 100-unit box, its middle at (50, 55).
  cairo_matrix_t saved;
  cairo_get_matrix(cr, &saved);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, radians(angleDegrees));
  cairo_scale(cr, width / 100.0, width / 100.0);
  // Applied to the points first, this moves (50, 55) to the origin. The outline spans 0 to 100
  // across and 15 to 95 down, so the height is 0.8 of the width.
  cairo_translate(cr, -50.0, -55.0);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 50.0, 30.0);
  cairo_curve_to(cr, 50.0, 27.0, 45.0, 15.0, 25.0, 15.0);
  cairo_curve_to(cr, 0.0, 15.0, 0.0, 42.5, 0.0, 42.5);
  cairo_curve_to(cr, 0.0, 60.0, 20.0, 77.0, 50.0, 95.0);
  cairo_curve_to(cr, 80.0, 77.0, 100.0, 60.0, 100.0, 42.5);
  cairo_curve_to(cr, 100.0, 42.5, 100.0, 15.0, 75.0, 15.0);
  cairo_curve_to(cr, 60.0, 15.0, 50.0, 27.0, 50.0, 30.0);
  cairo_close_path(cr);
  cairo_set_matrix(cr, &saved);
}

void ArtShapes::star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double angleDegrees) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    const double radius = i % 2 == 0 ? outer : inner;
    // Even steps lie on the outer radius and odd ones on the inner. Five points give ten corners
    // 36 degrees apart, and the -90 puts the first at the top, as y grows downwards.
    const double angle = radians(angleDegrees - 90.0 + 180.0 * i / points);
    const double x = cx + radius * std::cos(angle);
    const double y = cy + radius * std::sin(angle);
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  cairo_close_path(cr);
}

void ArtShapes::sparkle(cairo_t* cr, double cx, double cy, double radius) {
  const double pull = radius * 0.12;  // how close to the centre the sides curve in
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy - radius);
  // Both control points of a side coincide near the centre, which bends the side inwards.
  cairo_curve_to(cr, cx + pull, cy - pull, cx + pull, cy - pull, cx + radius, cy);
  cairo_curve_to(cr, cx + pull, cy + pull, cx + pull, cy + pull, cx, cy + radius);
  cairo_curve_to(cr, cx - pull, cy + pull, cx - pull, cy + pull, cx - radius, cy);
  cairo_curve_to(cr, cx - pull, cy - pull, cx - pull, cy - pull, cx, cy - radius);
  cairo_close_path(cr);
}

void ArtShapes::cloud(cairo_t* cr, double cx, double baseY, double width) {
  const double u = width / 10.0;
  // The circles end at least half a unit above baseY, so this bar alone forms the bottom edge.
  roundedRect(cr, cx - 4.6 * u, baseY - 2.4 * u, 9.2 * u, 2.4 * u, 1.2 * u);
  circle(cr, cx - 2.4 * u, baseY - 2.4 * u, 1.9 * u);
  circle(cr, cx + 0.2 * u, baseY - 3.2 * u, 2.6 * u);
  circle(cr, cx + 2.9 * u, baseY - 2.2 * u, 1.7 * u);
}

void ArtShapes::petal(cairo_t* cr, double cx, double cy, double length, double width, double angleDegrees) {
  cairo_matrix_t saved;
  cairo_get_matrix(cr, &saved);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, radians(angleDegrees));
  const double w = width / 2.0;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 0.0, 0.0);
  // A curve stays inside its control points, hence the factors above 1: halfway along it reaches
  // 0.375 * (1.3 + 1.1) = 0.9 of w.
  cairo_curve_to(cr, length * 0.25, -w * 1.3, length * 0.8, -w * 1.1, length, 0.0);
  cairo_curve_to(cr, length * 0.8, w * 1.1, length * 0.25, w * 1.3, 0.0, 0.0);
  cairo_close_path(cr);
  cairo_set_matrix(cr, &saved);
}

}  // namespace letrova
