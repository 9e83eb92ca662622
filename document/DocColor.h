#pragma once

namespace letrova {

// A colour as the creation document carries it: red, green, blue and alpha as floats from 0 to 1.
// Kept apart from the scene's colour type so that the document has no dependency on the scene tree.
struct DocColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    bool operator==(const DocColor&) const = default;
};

} // namespace letrova
