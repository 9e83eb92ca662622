#pragma once

// Our transforms and colours as Cairo takes them.

#include <cairo.h>

#include <algorithm>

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

}  // namespace letrova::gfx
