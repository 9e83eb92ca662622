#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace letrova {

// One sticker of a page. A plain record: the field order is the element order of the XML file.
// Texts are absent (std::nullopt) unless the constructor default says otherwise.
struct StickersDetails {
  std::optional<std::string> StickerUrl;     // file name of the sticker picture in the source folder
  std::optional<std::string> stickerPosX;    // number text: x of the anchored position, canvas units
  std::optional<std::string> stickerPosY;    // number text: y of the anchored position
  std::optional<std::string> scale = "1";    // number text: x of the local scale (not applied when building)
  std::int32_t indexNo = 0;                  // the writer stores 1; nothing reads it
  std::optional<std::string> stickerWidth;   // number text: width of the sticker node
  std::optional<std::string> stickerHeight;  // number text: height of the sticker node
  // Beyond the original record, absent unless set, so that documents without it keep their exact form:
  std::optional<std::string> stickerRotateZ;  // number text: the layer's turn about z, degrees (drafts restore it)

  bool operator==(const StickersDetails&) const = default;
};

}  // namespace letrova
