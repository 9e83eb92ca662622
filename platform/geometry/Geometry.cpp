#include "platform/geometry/Geometry.h"

#include <cmath>
#include <numbers>

namespace letrova {

float Vec2::length() const { return std::hypot(x, y); }

Affine2D Affine2D::rotation(float degrees) {
  const double r = static_cast<double>(degrees) * std::numbers::pi / 180.0;
  const auto cs = static_cast<float>(std::cos(r));
  const auto sn = static_cast<float>(std::sin(r));
  return {cs, sn, -sn, cs, 0, 0};
}

bool Affine2D::isInvertible() const {
  const double det = static_cast<double>(a) * d - static_cast<double>(b) * c;
  // Below this the mapped rectangle is thinner than any pixel; treating it as invertible only yields huge numbers,
  // and Cairo rejects such a matrix (a layer tilted edge-on shows nothing anyway).
  return std::isfinite(det) && std::abs(det) >= 1e-12 && std::isfinite(tx) && std::isfinite(ty);
}

std::optional<Affine2D> Affine2D::inverse() const {
  if (!isInvertible()) {
    return std::nullopt;
  }
  const double det = static_cast<double>(a) * d - static_cast<double>(b) * c;
  const double ia = d / det;
  const double ib = -b / det;
  const double ic = -c / det;
  const double id = a / det;
  return Affine2D{static_cast<float>(ia),
                  static_cast<float>(ib),
                  static_cast<float>(ic),
                  static_cast<float>(id),
                  static_cast<float>(-(ia * tx + ic * ty)),
                  static_cast<float>(-(ib * tx + id * ty))};
}

std::array<Vec2, 4> Affine2D::corners(const Rect& r) const {
  return {apply({r.x, r.y}), apply({r.x, r.y + r.height}), apply({r.x + r.width, r.y + r.height}),
          apply({r.x + r.width, r.y})};
}

}  // namespace letrova
