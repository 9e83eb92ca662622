#pragma once

#include <cstdint>

namespace letrova::gfx {

// A colour with straight (not premultiplied) alpha, each channel a float from 0 to 1.
struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // Opaque white: the neutral element of colour multiplication.
    static constexpr Rgba white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    // Transparent black.
    static constexpr Rgba transparent() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    friend constexpr bool operator==(const Rgba&, const Rgba&) = default;
};

// Component-wise product; multiplying by white leaves a colour exactly as it was.
constexpr Rgba operator*(const Rgba& x, const Rgba& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}

// One pixel of a texture: red, green, blue, alpha as bytes, straight alpha.
struct Rgba8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend constexpr bool operator==(const Rgba8&, const Rgba8&) = default;
};

// Rounds each channel of c (clamped to 0..1) to the nearest byte.
Rgba8 toRgba8(const Rgba& c);
// Maps each byte to a float from 0 to 1.
constexpr Rgba toRgba(const Rgba8& c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

} // namespace letrova::gfx
