#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace letrova {

// An RGBA colour with float channels from 0 to 1 (straight alpha, not premultiplied): the one colour type of the
// scene, the drawing layer and the creation document.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  friend constexpr bool operator==(const Color&, const Color&) = default;

  // Opaque white: the neutral element of colour multiplication.
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  // Transparent black.
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  // A colour from 8-bit channels.
  static constexpr Color fromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }

  // Parses "#RRGGBB" (opaque), "#RRGGBBAA", and the short forms "#RGB" and "#RGBA"; hex digits in either case.
  // Nothing when the text is not one of these.
  static std::optional<Color> parse(std::string_view text);
  // HTML colour notation: what parse() reads, or one of the colour names red, cyan, blue, darkblue, lightblue,
  // purple, yellow, lime, fuchsia, white, silver, grey, gray, black, orange, brown, maroon, green, olive, navy,
  // teal, aqua, magenta (any case). Nothing for anything else.
  static std::optional<Color> parseHtml(std::string_view text);
  // "#RRGGBBAA" in upper-case hex, each channel rounded to the nearest byte.
  std::string toHex() const;
  // A channel as a byte: clamped to 0..1 and rounded; NaN gives 0.
  static std::uint8_t toByte(float channel);
};

// Component-wise product; multiplying by white leaves a colour exactly as it was.
constexpr Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }

}  // namespace letrova
