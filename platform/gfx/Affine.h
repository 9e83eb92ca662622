#pragma once

#include <optional>

namespace letrova::gfx {

struct Point {
    double x = 0.0;
    double y = 0.0;

    friend constexpr bool operator==(const Point&, const Point&) = default;
};

// A 2D affine map  x' = xx * x + xy * y + x0,  y' = yx * x + yy * y + y0  (the layout Cairo uses).
struct Affine {
    double xx = 1.0;
    double yx = 0.0;
    double xy = 0.0;
    double yy = 1.0;
    double x0 = 0.0;
    double y0 = 0.0;

    static constexpr Affine identity() { return {}; }
    static constexpr Affine translation(double tx, double ty) { return {1.0, 0.0, 0.0, 1.0, tx, ty}; }
    static constexpr Affine scaling(double sx, double sy) { return {sx, 0.0, 0.0, sy, 0.0, 0.0}; }
    // Counter-clockwise rotation by the angle in degrees, in a y-up space.
    static Affine rotationDegrees(double degrees);
    // The map that sends (0, 0), (1, 0), (0, 1) to origin, origin + ex, origin + ey.
    static constexpr Affine fromBasis(Point origin, Point ex, Point ey) {
        return {ex.x, ex.y, ey.x, ey.y, origin.x, origin.y};
    }

    // Applies the map to a point.
    constexpr Point apply(Point p) const { return {xx * p.x + xy * p.y + x0, yx * p.x + yy * p.y + y0}; }
    // Applies only the linear part (for directions and offsets).
    constexpr Point applyVector(Point v) const { return {xx * v.x + xy * v.y, yx * v.x + yy * v.y}; }
    constexpr double determinant() const { return xx * yy - xy * yx; }
    // True when the map can be undone and every coefficient is finite.
    bool isInvertible() const;
    // The inverse map, or nothing when the map flattens the plane.
    std::optional<Affine> inverted() const;

    friend constexpr bool operator==(const Affine&, const Affine&) = default;
};

// Composition: (a * b).apply(p) == a.apply(b.apply(p)), so b acts first.
constexpr Affine operator*(const Affine& a, const Affine& b) {
    return {a.xx * b.xx + a.xy * b.yx,
            a.yx * b.xx + a.yy * b.yx,
            a.xx * b.xy + a.xy * b.yy,
            a.yx * b.xy + a.yy * b.yy,
            a.xx * b.x0 + a.xy * b.y0 + a.x0,
            a.yx * b.x0 + a.yy * b.y0 + a.y0};
}

} // namespace letrova::gfx
