#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace letrova {

// One text layer of a page. A plain record: the field order is the element order of the XML file.
// Texts are absent (std::nullopt) unless the constructor default says otherwise; docs/document-format.md says what
// each field holds.
struct TextDetails {
  std::optional<std::string> maskImg;         // pattern picture file name, no extension added; empty: no pattern
  std::optional<std::string> fontName;        // font of the layer
  std::optional<std::string> isEnableShadow;  // number text; exactly "1" switches the drop shadows off
  std::optional<std::string> shaderColor1;    // colour text (see colorStyle)
  std::optional<std::string> shaderColor2;    // colour text
  std::optional<std::string> shaderColor3;    // colour text
  std::optional<std::string> shaderColor4;    // colour text; absent for per-letter colours
  std::optional<std::string> shadowGap;       // number text: spacing of the text stack (not applied)
  std::optional<std::string> shadowOpacity;   // number text: alpha of every shadow mask
  std::optional<std::string> text;            // the layer's string, colour tags included
  std::optional<std::string> textSize;        // integer text: font size
  std::int32_t colorStyle = 0;                // 1 solid, 2 gradient, 3 per-letter; other values: prototype colours
  std::optional<std::string> direction;       // "none", or the gradient direction name for style 2
  std::optional<std::string> textHeight;      // number text: height of the layer node
  std::optional<std::string> textOpacity;     // number text: alpha of the soft mask on the text stack
  std::optional<std::string> textRotateX;     // number text: normalised tilt about x, degrees
  std::optional<std::string> textRotateY;     // number text: normalised tilt about y, degrees
  std::optional<std::string> textPosX;        // number text: x of the anchored position
  std::optional<std::string> textPosY;        // number text: y of the anchored position
  std::optional<std::string> scale = "1";     // number text: uniform local scale (applied from the cache folders)
  std::optional<std::string> textWidth;       // number text: width of the layer node
  std::int32_t indexNo = 0;                   // the writer stores 1; nothing reads it
  // Optional elements after every other, absent unless the layer has an outline, so documents without one keep
  // their exact form and readers that do not know them skip them.
  std::optional<std::string> outlineWidth;  // number text: outline width of the reference text view, canvas units
  std::optional<std::string> outlineColor;  // colour text: its colour
  std::optional<std::string> textRotateZ;  // number text: the layer's turn about z, degrees (drafts restore it)

  bool operator==(const TextDetails&) const = default;
};

}  // namespace letrova
