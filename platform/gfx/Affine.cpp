#include "platform/gfx/Affine.h"

#include <cmath>
#include <numbers>

namespace letrova::gfx {

Affine Affine::rotationDegrees(double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return {c, s, -s, c, 0.0, 0.0};
}

bool Affine::isInvertible() const {
    const double det = determinant();
    // A tiny determinant (a layer tilted edge-on) gives a map Cairo rejects; such a layer shows nothing anyway.
    return std::isfinite(det) && std::abs(det) > 1e-12 && std::isfinite(x0) && std::isfinite(y0);
}

std::optional<Affine> Affine::inverted() const {
    if (!isInvertible()) {
        return std::nullopt;
    }
    const double det = determinant();
    Affine inv{yy / det, -yx / det, -xy / det, xx / det, 0.0, 0.0};
    inv.x0 = -(inv.xx * x0 + inv.xy * y0);
    inv.y0 = -(inv.yx * x0 + inv.yy * y0);
    return inv;
}

} // namespace letrova::gfx
