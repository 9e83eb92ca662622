#include "platform/gfx/Color.h"

#include <algorithm>
#include <cmath>

namespace letrova::gfx {

namespace {

std::uint8_t toByte(float v) {
    // NaN compares false and ends up as 0 rather than as an undefined conversion.
    const float clamped = v > 0.0f ? std::min(v, 1.0f) : 0.0f;
    return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
}

} // namespace

Rgba8 toRgba8(const Rgba& c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

} // namespace letrova::gfx
