#pragma once

#include "platform/geometry/Color.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The text encodings of values inside a creation document. None of them depends on the locale.
namespace letrova {

// Number text of a 32-bit float: general format, at most 7 significant digits, '.' as decimal separator, exponent
// form ("1E-05", "1E+07") below 0.0001 and from 10 million; negative zero is written "0".
// Throws std::domain_error for NaN and infinities, which no reader could take back as a number.
std::string numberText(float value);

// Reads a number text: optional sign, digits with an optional fraction and exponent, surrounding XML white space
// allowed. Values too small for a float read as zero; nullopt for anything else that is not a finite float.
std::optional<float> parseNumberText(std::string_view text);

// Integer text: decimal digits with a leading "-" when negative.
std::string integerText(std::int32_t value);

// Reads an integer text: optional sign and decimal digits, surrounding XML white space allowed; nullopt when it is not
// a 32-bit integer.
std::optional<std::int32_t> parseIntegerText(std::string_view text);

// Colour text: 8 upper-case hex digits RRGGBBAA, each channel x 255 rounded half to even and clamped to 0..255
// (NaN counts as 0).
std::string colorText(const Color& color);

// Reads a colour text as an HTML hex colour with "#" put in front: 6 digits RRGGBB (opaque) or 8 digits RRGGBBAA,
// either case; nullopt for anything else (a leading "#" in the text included).
std::optional<Color> parseColorText(std::string_view text);

// The stored form of an angle in degrees: a - ceil(a / 360) * 360, which gives 0 for 0 and a - 360 for
// 0 < a < 360 (30 is stored as -330); the result depends only on the orientation.
float normalisedAngle(float degrees);

}  // namespace letrova
