#pragma once

namespace letrova::gfx {

// An axis-aligned rectangle in a y-up space: (x, y) is its lower-left corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr float left() const { return x; }
    constexpr float right() const { return x + width; }
    constexpr float bottom() const { return y; }
    constexpr float top() const { return y + height; }
    constexpr float centerX() const { return x + width * 0.5f; }
    constexpr float centerY() const { return y + height * 0.5f; }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// A rectangle of whole pixels; its orientation is stated where it is used.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

} // namespace letrova::gfx
