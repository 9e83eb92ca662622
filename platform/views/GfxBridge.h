#pragma once

// Conversions between the scene's value types and the drawing layer's: the scene keeps colours and transforms in
// its own small types, the painter takes its own.

#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"
#include "platform/gfx/Affine.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"

namespace letrova {

// The same colour as the painter's type.
constexpr gfx::Rgba toGfx(const Color& c) { return {c.r, c.g, c.b, c.a}; }
// The same colour as the scene's type.
constexpr Color fromGfx(const gfx::Rgba& c) { return {c.r, c.g, c.b, c.a}; }
// The same map as the painter's type (both are y-up screen maps with the Cairo member layout).
constexpr gfx::Affine toGfx(const Affine2D& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }
// The same rectangle as the painter's type.
constexpr gfx::Rect toGfx(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace letrova
