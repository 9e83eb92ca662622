#pragma once

#include "document/StickersDetails.h"
#include "document/TextDetails.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The scalar fields of the two layer records in declaration order, which is the element order of the XML file.
// The writer walks these tables and the reader looks names up in them, so the two cannot disagree (internal to the
// document library).
namespace letrova::recordfields {

template <class Record>
struct Field {
  std::string_view name;
  std::optional<std::string> Record::*text = nullptr;  // set for a text field
  std::int32_t Record::*integer = nullptr;             // set for an integer field
  bool namesFile = false;                              // a file name in the document's folder (fileNameProblem)
};

inline constexpr std::string_view kStickersDetails = "StickersDetails";
inline constexpr std::string_view kTextDetails = "TextDetails";

inline constexpr std::array<Field<StickersDetails>, 8> kStickersDetailsFields{{
    {"StickerUrl", &StickersDetails::StickerUrl, nullptr, true},
    {"stickerPosX", &StickersDetails::stickerPosX},
    {"stickerPosY", &StickersDetails::stickerPosY},
    {"scale", &StickersDetails::scale},
    {"indexNo", nullptr, &StickersDetails::indexNo},
    {"stickerWidth", &StickersDetails::stickerWidth},
    {"stickerHeight", &StickersDetails::stickerHeight},
    {"stickerRotateZ", &StickersDetails::stickerRotateZ},
}};

inline constexpr std::array<Field<TextDetails>, 25> kTextDetailsFields{{
    {"maskImg", &TextDetails::maskImg, nullptr, true},
    {"fontName", &TextDetails::fontName, nullptr, true},
    {"isEnableShadow", &TextDetails::isEnableShadow},
    {"shaderColor1", &TextDetails::shaderColor1},
    {"shaderColor2", &TextDetails::shaderColor2},
    {"shaderColor3", &TextDetails::shaderColor3},
    {"shaderColor4", &TextDetails::shaderColor4},
    {"shadowGap", &TextDetails::shadowGap},
    {"shadowOpacity", &TextDetails::shadowOpacity},
    {"text", &TextDetails::text},
    {"textSize", &TextDetails::textSize},
    {"colorStyle", nullptr, &TextDetails::colorStyle},
    {"direction", &TextDetails::direction},
    {"textHeight", &TextDetails::textHeight},
    {"textOpacity", &TextDetails::textOpacity},
    {"textRotateX", &TextDetails::textRotateX},
    {"textRotateY", &TextDetails::textRotateY},
    {"textPosX", &TextDetails::textPosX},
    {"textPosY", &TextDetails::textPosY},
    {"scale", &TextDetails::scale},
    {"textWidth", &TextDetails::textWidth},
    {"indexNo", nullptr, &TextDetails::indexNo},
    {"outlineWidth", &TextDetails::outlineWidth},
    {"outlineColor", &TextDetails::outlineColor},
    {"textRotateZ", &TextDetails::textRotateZ},
}};

}  // namespace letrova::recordfields
