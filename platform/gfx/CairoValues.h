#pragma once

// Our transforms and colours as Cairo takes them.

#include <cairo.h>

#include <algorithm>
#include <array>

#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"

namespace letrova::gfx {

inline cairo_matrix_t toCairo(const Affine2D& m) {
  // Cairo's members in its own order: xx = a, yx = b, xy = c, yy = d, x0 = tx, y0 = ty.
  cairo_matrix_t matrix;
  cairo_matrix_init(&matrix, m.a, m.b, m.c, m.d, m.tx, m.ty);
  return matrix;
}

// A colour channel or an alpha as Cairo takes it: 0..1 (NaN reads as 0).
inline double clamp01(float v) { return v > 0.0f ? std::min(static_cast<double>(v), 1.0) : 0.0; }

// The colour as the source of the next drawing.
inline void setSource(cairo_t* cr, const Color& c) {
  cairo_set_source_rgba(cr, clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a));
}

// Per-corner colours (top-left, top-right, bottom-right, bottom-left) as one Coons patch over a width x height box
// from the origin, for a gradient effect's glyphs. The caller destroys the pattern.
inline cairo_pattern_t* cornerColourPatch(const std::array<Color, 4>& corners, double width, double height) {
  cairo_pattern_t* mesh = cairo_pattern_create_mesh();
  cairo_mesh_pattern_begin_patch(mesh);
  cairo_mesh_pattern_move_to(mesh, 0.0, 0.0);
  cairo_mesh_pattern_line_to(mesh, width, 0.0);
  cairo_mesh_pattern_line_to(mesh, width, height);
  cairo_mesh_pattern_line_to(mesh, 0.0, height);
  for (unsigned corner = 0; corner < 4; ++corner) {
    const Color& c = corners[corner];
    cairo_mesh_pattern_set_corner_color_rgba(mesh, corner, clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a));
  }
  cairo_mesh_pattern_end_patch(mesh);
  return mesh;
}

// The corners' colours as the source of the next drawing over a width x height box: one colour when all four agree,
// else a corner patch, which is returned for the caller to destroy (nullptr for one colour).
inline cairo_pattern_t* setCornerSource(cairo_t* cr, const std::array<Color, 4>& corners, double width, double height) {
  if (std::all_of(corners.begin(), corners.end(), [&](const Color& c) { return c == corners[0]; })) {
    setSource(cr, corners[0]);
    return nullptr;
  }
  cairo_pattern_t* mesh = cornerColourPatch(corners, width, height);
  cairo_set_source(cr, mesh);
  return mesh;
}

}  // namespace letrova::gfx
