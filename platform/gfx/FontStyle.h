#pragma once

namespace letrova::gfx {

// The style of a text view; the numbers are the ones text views and documents use.
enum class FontStyle : int {
  Normal = 0,
  Bold = 1,
  Italic = 2,
  BoldAndItalic = 3,
};

constexpr bool isBold(FontStyle style) { return (static_cast<int>(style) & 1) != 0; }
constexpr bool isItalic(FontStyle style) { return (static_cast<int>(style) & 2) != 0; }

}  // namespace letrova::gfx
