#pragma once

// Small value types shared by the scene, the drawing layer and everything above them: points, sizes, rectangles and
// 2D affine transforms. Coordinates follow the screen convention of the platform: x to the right, y UP, origin
// bottom-left.

#include <array>
#include <optional>

namespace letrova {

// A 2D point, size or vector.
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  friend constexpr bool operator==(Vec2, Vec2) = default;
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }

  // Component-wise product (scaling a size by a factor per axis).
  constexpr Vec2 scaled(Vec2 o) const { return {x * o.x, y * o.y}; }
  // Euclidean length.
  float length() const;
  // Distance between two points.
  static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

// A 3D point or vector (local scale, rotation angles in degrees).
struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  friend constexpr bool operator==(Vec3, Vec3) = default;
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
};

// An axis-aligned rectangle given by its minimum corner (bottom-left with y up) and its size.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // The rect moved out by `by` on every side.
  constexpr Rect grown(float by) const { return {x - by, y - by, width + 2.0f * by, height + 2.0f * by}; }
  // True when p lies inside or on the border.
  constexpr bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

// A 2D affine transform mapping (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
// The members match a Cairo matrix as xx = a, yx = b, xy = c, yy = d, x0 = tx, y0 = ty.
struct Affine2D {
  float a = 1.0f;
  float b = 0.0f;
  float c = 0.0f;
  float d = 1.0f;
  float tx = 0.0f;
  float ty = 0.0f;

  friend constexpr bool operator==(const Affine2D&, const Affine2D&) = default;

  static constexpr Affine2D identity() { return {}; }
  static constexpr Affine2D translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static constexpr Affine2D scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  // Counterclockwise rotation (y up) by the given angle in degrees.
  static Affine2D rotation(float degrees);
  // The transform that sends (0, 0), (1, 0), (0, 1) to origin, origin + ex, origin + ey.
  static constexpr Affine2D fromBasis(Vec2 origin, Vec2 ex, Vec2 ey) {
    return {ex.x, ex.y, ey.x, ey.y, origin.x, origin.y};
  }

  // The transform that applies rhs first and then this one.
  constexpr Affine2D operator*(const Affine2D& r) const {
    return {a * r.a + c * r.b, b * r.a + d * r.b,        a * r.c + c * r.d,
            b * r.c + d * r.d, a * r.tx + c * r.ty + tx, b * r.tx + d * r.ty + ty};
  }
  // Maps a point (translation included).
  constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Maps a direction (translation left out).
  constexpr Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  constexpr float determinant() const { return a * d - b * c; }
  // True when the transform can be undone: it does not collapse the plane (for example a node tilted by 90 degrees)
  // and every coefficient is finite.
  bool isInvertible() const;
  // The inverse, or nothing when the transform is not invertible (see isInvertible()).
  std::optional<Affine2D> inverse() const;
  // The four corners of r mapped by this transform: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> corners(const Rect& r) const;
};

}  // namespace letrova
