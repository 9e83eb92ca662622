#pragma once

#include <cstdint>
#include <initializer_list>

typedef struct _cairo cairo_t;

namespace letrova {

// Paths and paints the demo pictures are made of. Every path function adds a closed sub-path to the current path
// of cr without filling it, so that callers choose fill, stroke or clip. Colours are 0xRRGGBB.
class ArtShapes {
 public:
  struct Stop {
    double offset;
    std::uint32_t rgb;
    double alpha = 1.0;
  };

  // Sets a solid source colour.
  static void setColor(cairo_t* cr, std::uint32_t rgb, double alpha = 1.0);
  // Sets a linear gradient from (x0, y0) to (x1, y1) as the source.
  static void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);
  // Sets a radial gradient around (cx, cy) from radius r0 to r1 as the source.
  static void setRadial(cairo_t* cr, double cx, double cy, double r0, double r1, std::initializer_list<Stop> stops);
  // The colour part of the way from a to b (t from 0 to 1).
  static std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t);

  static void circle(cairo_t* cr, double cx, double cy, double radius);
  static void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angleDegrees = 0.0);
  static void roundedRect(cairo_t* cr, double x, double y, double width, double height, double radius);
  // A heart width wide, centred on (cx, cy), point down, tilted by angleDegrees.
  static void heart(cairo_t* cr, double cx, double cy, double width, double angleDegrees = 0.0);
  // A star with the given number of points, one pointing up before the rotation.
  static void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
                   double angleDegrees = 0.0);
  // A four-pointed sparkle with curved sides.
  static void sparkle(cairo_t* cr, double cx, double cy, double radius);
  // A puffy cloud width wide whose flat base is at y = baseY.
  static void cloud(cairo_t* cr, double cx, double baseY, double width);
  // A petal: a pointed oval from the centre outwards along angleDegrees (0 points right, clockwise on screen).
  static void petal(cairo_t* cr, double cx, double cy, double length, double width, double angleDegrees);
};

}  // namespace letrova
