#pragma once

#include "document/StickersDetails.h"
#include "document/TextDetails.h"

#include <optional>
#include <string>
#include <vector>

namespace letrova {

// One page of a creation. A plain record: the field order is the element order of the XML file.
struct ItemEntry {
  std::optional<std::string> bgImage;           // background picture file name; empty: plain colour bgColor
  std::optional<std::string> bgColor;           // colour text, read only when bgImage is empty
  std::optional<std::string> frameImg;          // full-screen frame picture file name, or empty
  std::vector<StickersDetails> stickerDetails;  // one image layer per record, in order
  std::vector<TextDetails> textNameDetails;     // one text layer per record, in order

  bool operator==(const ItemEntry&) const = default;
};

}  // namespace letrova
